#!/bin/sh
# The demo world as a telnet BBS on 127.0.0.1:PORT with NODES nodes: each
# caller picks a player of the roster (or `new`) and visits the bar.
#   serve.sh BIN PORT NODES
set -e
bin="$(cd "$1" && pwd)" port="$2" nodes="$3"
. "$(dirname "$0")/demo-lock.sh"
[ -f demo/TRADER.DAT ] || "$bin/hostsim" make --world demo
echo "Call it with: telnet 127.0.0.1 $port   (Ctrl-C here stops it)"
exec "$bin/hostsim" serve --world demo --port "$port" --nodes "$nodes" --bin "$bin" \
  --bar-dir="$(pwd)/demo/bar" --charset=auto
