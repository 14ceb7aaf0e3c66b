#!/bin/sh
# Installs the bar as a Debian package would, or takes it away again.
#   install.sh install|uninstall BIN
# The rest comes from the environment (the Makefile passes it on):
#   DESTDIR    a staging root (empty for the live system)
#   PREFIX     /usr/local by default; programs go to $BINDIR ($PREFIX/games),
#              read-only data to $PREFIX/share/games/kiv, manual pages to
#              $MANDIR ($PREFIX/share/man/man6); nothing there is writable by
#              group or others, and nothing there is written at run time
#   STATE_DIR  the bar's days, chickens and settings (/var/games/kiv): setgid
#              to BBS_GROUP and group-writable; uninstall leaves it
#   PROGRAMS   the programs to install (kiv kivcfg kivstat); each one's manual page
#              docs/man/<program>.6 goes with it when there is one
#   STRIP      -s (the default) strips the programs; empty keeps their symbols
set -e
what="$1" bin="$2"
here="$(cd "$(dirname "$0")/.." && pwd)"
PREFIX="${PREFIX:-/usr/local}"
BINDIR="${BINDIR:-$PREFIX/games}"
MANDIR="${MANDIR:-$PREFIX/share/man/man6}"
STATE_DIR="${STATE_DIR:-/var/games/kiv}"
PROGRAMS="${PROGRAMS:-kiv kivcfg kivstat}"
STRIP="${STRIP--s}"
# kiv looks for its data beside the folder of its program.
DATADIR="$(dirname "$BINDIR")/share/games/kiv"
DATA="kivbar.dat kivtxt.dat bumper.dat kivmcr.dat"
bindir="$DESTDIR$BINDIR" datadir="$DESTDIR$DATADIR" mandir="$DESTDIR$MANDIR" state="$DESTDIR$STATE_DIR"

pages() {
  for p in $PROGRAMS; do
    [ ! -f "$here/docs/man/$p.6" ] || echo "$p.6"
  done
}

do_install() {
  for f in $PROGRAMS $DATA; do
    [ -f "$bin/$f" ] || { echo "install: $bin/$f is missing; build first" >&2; exit 1; }
  done
  install -d -m 755 "$bindir" "$datadir" "$mandir"
  for p in $PROGRAMS; do
    # A link left by an older layout would have the copy written through it.
    [ ! -L "$bindir/$p" ] || rm -f "$bindir/$p"
    install $STRIP -m 755 "$bin/$p" "$bindir/"
  done
  for f in $DATA; do install -m 644 "$bin/$f" "$datadir/"; done
  for m in $(pages); do install -m 644 "$here/docs/man/$m" "$mandir/"; done
  install -d -m 2775 "$state"
  # The chickens' wins and losses and the sysop's minutes live here: an
  # upgrade keeps them.
  [ -f "$state/kivmcr.dat" ] || install -m 664 "$bin/kivmcr.dat" "$state/"
  [ -f "$state/KTIMELMT.DAT" ] || { printf '10\r\n' > "$state/KTIMELMT.DAT" && chmod 664 "$state/KTIMELMT.DAT"; }
  if [ -n "$BBS_GROUP" ]; then chgrp -R "$BBS_GROUP" "$state"; fi
  chmod 2775 "$state"
  echo "Installed $PROGRAMS in $bindir, the bar's data in $datadir."
  echo "The bar's days are kept in $state${BBS_GROUP:+ (group $BBS_GROUP)}."
  [ -n "$BBS_GROUP" ] || echo "Give it to the BBS's group: make install BBS_GROUP=<group>, or chgrp -R <group> $state."
}

do_uninstall() {
  for p in $PROGRAMS; do rm -f "$bindir/$p"; done
  for f in $DATA; do rm -f "$datadir/$f"; done
  for m in $(pages); do rm -f "$mandir/$m"; done
  rmdir "$datadir" 2>/dev/null || true
  echo "Removed $PROGRAMS, the bar's data and its manual pages."
  echo "The bar's days are still in $state: remove that folder by hand to lose them."
}

case "$what" in
  install) do_install ;;
  uninstall) do_uninstall ;;
  *) echo "usage: install.sh install|uninstall BIN" >&2; exit 2 ;;
esac
