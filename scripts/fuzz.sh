#!/bin/sh
# Runs each fuzz target for a short while (FUZZ_SECONDS, default 60).
set -e
dir="$1/bin"
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  echo "== $(basename "$f")"
  "$f" -max_total_time="${FUZZ_SECONDS:-60}" -max_len=4096
done
