#!/bin/sh
# symbols.sh BINARY absent|present PATTERN
# Looks for the pattern among the symbols the binary defines. "absent" fails
# and lists them when any is there; "present" fails when none is.
set -u
bin="$1" mode="$2" pattern="$3"
if [ ! -f "$bin" ]; then
  echo "no binary at $bin"
  exit 2
fi
found=$(nm -C --defined-only "$bin" | grep -E "$pattern")
nm_status=$?
if [ "$mode" = absent ]; then
  if [ -n "$found" ]; then
    echo "$bin holds symbols it must not link:"
    echo "$found" | head -20
    exit 1
  fi
  # grep found nothing; make sure nm itself read the binary.
  nm --defined-only "$bin" > /dev/null || exit 2
  exit 0
fi
[ -n "$found" ] || { echo "$bin holds no symbol like $pattern"; exit 1; }
exit 0
