#!/bin/sh
# Makes a demo world next to the build and starts the bar in it, locally.
set -e
bin="$(cd "$1" && pwd)"
if [ -x "$bin/hostsim" ]; then
  exec "$bin/hostsim" play --world demo --bin "$bin"
fi
# Without the host stand-in: a node folder with just the node file and the
# hand-off file the host game would write, and the bar started in it.
demo="$bin/../demo"
mkdir -p "$demo"
cd "$demo"
printf 'BBSTYPE LOCAL\r\nSTATUS ON\r\nCOLOR\r\n' > NODE1.DAT
{
  i=1
  while [ $i -le 16 ]; do printf 'demo\r\n'; i=$((i + 1)); done
  printf '1\r\n0\r\n0\r\n60\r\n3\r\nDEMO\r\nPLAYER\r\n\r\n'
} > INFO.1
exec "$bin/kiv" 1 /L
