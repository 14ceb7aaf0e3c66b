#!/bin/sh
# The characters and games see the visit only through its roles: every
# quoted include in src/games and src/encounters names their own folder,
# util, records, a role, or one of the plain tables beside the roles;
# the whole scene only in the floor's dispatch. Bar.h itself is included
# only by the bar, the visit and the composition root.
# Usage: roles.sh <source root>; prints each offending include.
root=$1
allowed='^(games|encounters|util|records)/|^bar/(Dialogue|Ledger|GameScreen|FloorView|Lookups|Amounts|BarRecords|Cast|Directions|FloorMap|MessageLines|ScreenPos|TalkPrompt|VisitFlags)\.h$|^host/(Records|ExitCodes)\.h$|^platform/ExitChain\.h$'
bad=0
for f in "$root"/src/games/* "$root"/src/encounters/*; do
  [ -f "$f" ] || continue
  for h in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f"); do
    if [ "$h" = bar/Scene.h ] && [ "${f##*/}" = Dispatch.cpp ]; then continue; fi
    if ! echo "$h" | grep -Eq "$allowed"; then
      echo "$f: includes $h, not a role"
      bad=1
    fi
  done
done
for f in $(grep -rlE '#[[:space:]]*include[[:space:]]*"bar/Bar\.h"' "$root"/src "$root"/apps "$root"/tools 2>/dev/null); do
  case "${f#"$root"/}" in
    src/bar/* | src/visit/* | src/compose/*) ;;
    *) echo "$f: includes bar/Bar.h"; bad=1 ;;
  esac
done
exit $bad
