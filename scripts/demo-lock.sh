# Sourced by play.sh and serve.sh: takes the demo folder (./demo) for this
# run, or stops when another run has it. The lock goes with descriptor 9 to
# the programs started, and ends with the last of them.
mkdir -p demo/bar
exec 9>demo/in-use
if ! flock -n 9; then
  echo "The demo is in use: another make play or make serve is running on $(pwd)/demo." >&2
  echo "End that one first, or start this one from another folder." >&2
  exit 1
fi
# A bar folder of the days when the demo ran on copies of the programs: the
# build's own are used now, and stale copies of the data would win over them.
rm -f demo/bar/kiv demo/bar/kivcfg demo/bar/kivbar.dat demo/bar/kivtxt.dat demo/bar/bumper.dat
