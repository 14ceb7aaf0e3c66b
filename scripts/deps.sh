#!/bin/sh
# Installs the Debian packages a step needs, when missing. Each argument is a
# list in scripts/packages/ (build, test, bench: one package a line, # starts
# a comment) or a package's own name (clang for the fuzz targets).
#   deps.sh build            what `make` and `make install` need
#   deps.sh build test       and what the tests need as well
set -e
lists="$(dirname "$0")/packages"
wanted=""
for a in "$@"; do
  if [ -f "$lists/$a" ]; then
    wanted="$wanted $(sed 's/#.*//' "$lists/$a" | tr -s ' \t\n' ' ')"
  else
    wanted="$wanted $a"
  fi
done
if ! command -v dpkg >/dev/null 2>&1; then
  echo "No dpkg here to check for them: the build expects these (Debian names):$wanted" >&2
  exit 0
fi
need=""
for p in $wanted; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
[ -n "$need" ] || exit 0
if ! command -v apt-get >/dev/null 2>&1; then
  echo "These packages are needed (Debian names):$need" >&2
  echo "There is no apt-get here: install them with this system's package manager, then run make again." >&2
  exit 1
fi
echo "installing:$need"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $need
