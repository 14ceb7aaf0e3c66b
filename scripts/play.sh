#!/bin/sh
# Makes a demo world (./demo) and starts the bar in it, locally, from the
# build. The bar's days are kept in demo/bar, so the demo's never mix with
# an installed bar's and a clean build loses nobody's day. One demo at a
# time: make play and make serve share it.
set -e
bin="$(cd "$1" && pwd)"
. "$(dirname "$0")/demo-lock.sh"
exec "$bin/hostsim" play --world demo --bin "$bin" --bar-dir="$(pwd)/demo/bar"
