#!/bin/sh
# Installs a complete bar folder: kiv, kivcfg and the shipped data together,
# writable by the BBS (kiv keeps its players' days and the chickens' records
# beside itself), links to the two programs, and the manual pages.
#   install.sh BIN DESTDIR BAR_DIR BINDIR MANDIR [GROUP]
set -e
bin="$1" dest="$2" bar="$3" bindir="$4" mandir="$5" group="$6"
here="$(cd "$(dirname "$0")/.." && pwd)"
for f in kiv kivcfg kivbar.dat kivtxt.dat bumper.dat kivmcr.dat; do
  [ -f "$bin/$f" ] || { echo "install: $bin/$f is missing; build first" >&2; exit 1; }
done
install -d -m 2775 "$dest$bar"
install -d -m 755 "$dest$bindir" "$dest$mandir"
install -m 755 "$bin/kiv" "$bin/kivcfg" "$dest$bar/"
install -m 664 "$bin/kivbar.dat" "$bin/kivtxt.dat" "$bin/bumper.dat" "$dest$bar/"
# The chickens' wins and losses live in kivmcr.dat: an upgrade keeps them.
[ -f "$dest$bar/kivmcr.dat" ] || install -m 664 "$bin/kivmcr.dat" "$dest$bar/"
ln -sf "$bar/kiv" "$dest$bindir/kiv"
ln -sf "$bar/kivcfg" "$dest$bindir/kivcfg"
install -m 644 "$here/docs/man/kiv.6" "$here/docs/man/kivcfg.6" "$dest$mandir/"
install -m 755 "$bin/kivstat" "$dest$bar/"; ln -sf "$bar/kivstat" "$dest$bindir/kivstat"; install -m 644 "$here/docs/man/kivstat.6" "$dest$mandir/"
if [ -n "$group" ]; then chgrp -R "$group" "$dest$bar"; fi
echo "The bar is in $dest$bar; kiv and kivcfg are linked from $dest$bindir."
