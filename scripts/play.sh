#!/bin/sh
# Makes a demo world (./demo) and starts the bar in it, locally. The bar runs
# from a bar folder inside the demo world, so the demo's bar days never mix
# with an installed bar's and a clean build loses nobody's day.
set -e
bin="$(cd "$1" && pwd)"
bar="demo/bar"
mkdir -p "$bar"
cp "$bin/kiv" "$bin/kivcfg" "$bin/kivbar.dat" "$bin/kivtxt.dat" "$bin/bumper.dat" "$bar/"
[ -f "$bar/kivmcr.dat" ] || cp "$bin/kivmcr.dat" "$bar/"
exec "$bin/hostsim" play --world demo --bin "$bar"
