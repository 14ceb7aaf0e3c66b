#!/bin/sh
# Runs every benchmark program and prints its figures.
set -e
dir="$1/bin"
for b in "$dir"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
