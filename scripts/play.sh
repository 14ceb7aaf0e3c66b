#!/bin/sh
# Makes a demo world next to the build and starts the bar in it, locally.
set -e
bin="$(cd "$1" && pwd)"
if [ -x "$bin/hostsim" ]; then
  "$bin/hostsim" play --world demo --bin "$bin"
else
  "$bin/kiv" 1 /L
fi
