#!/bin/sh
# Runs each fuzz target for FUZZ_SECONDS (default 60), one after the other
# and at low priority, starting from its seed corpus in fuzz/corpus/<target>.
# New inputs go to <build>/corpus/<target>, findings to <build>/findings/<target>.
# Prints, per target, the runs made and the findings (inputs that crashed,
# leaked, overflowed or hit undefined behaviour).
# FUZZ_TARGETS may name a few targets (fuzz_ansi fuzz_keys ...) instead of all;
# FUZZ_RUNS ends a target earlier, once it has made that many runs.
set -e
# The targets that make files (mail, records) write many small ones a run:
# on a memory file system their syncs cost nothing.
if [ -z "$TMPDIR" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=/dev/shm
  export TMPDIR
fi
build="$1"
dir="$build/bin"
seeds="$(dirname "$0")/../fuzz/corpus"
secs="${FUZZ_SECONDS:-60}"
runs_cap=""
[ -z "$FUZZ_RUNS" ] || runs_cap="-runs=$FUZZ_RUNS"
summary=""
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  if [ -n "$FUZZ_TARGETS" ]; then
    case " $FUZZ_TARGETS " in *" $name "*) ;; *) continue ;; esac
  fi
  work="$build/corpus/$name"
  found="$build/findings/$name"
  mkdir -p "$work" "$found"
  log="$build/fuzz-$name.log"
  echo "== $name ($secs s)"
  status=0
  nice -n 19 "$f" -max_total_time="$secs" $runs_cap -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$found/" "$work" "$seeds/$name" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  [ -n "$runs" ] || runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)"
  findings="$(find "$found" -type f | wc -l | tr -d ' ')"
  took="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)"
  line="$name: ${runs:-?} runs in ${took:-$secs} s, $findings finding(s)"
  [ "$status" -eq 0 ] || line="$line (stopped at a finding, see $log)"
  echo "$line"
  summary="$summary$line
"
done
echo "== summary"
printf '%s' "$summary"
