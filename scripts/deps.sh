#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing;
# packages named on the command line (clang for the fuzz targets) as well.
set -e
need=""
for p in cmake g++ make pkg-config libncurses-dev libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev python3 tmux man-db telnet chromium nlohmann-json3-dev python3-html5lib clang-tidy "$@"; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
if [ -n "$need" ]; then
  echo "installing:$need"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $need
fi
