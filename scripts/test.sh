#!/bin/sh
# Runs every test of the test build in $1 on $2 jobs, and the lint beside
# them at a lower priority: the tests mostly wait on the programs they run,
# and the lint takes the cores they leave. Fails when either fails; the
# lint's findings are shown after the tests.
build=$1
jobs=$2
log=$build/lint.log
nice -n 10 cmake --build "$build" --target lint -j "$jobs" >"$log" 2>&1 &
lint=$!
(cd "$build" && ctest --output-on-failure -j "$jobs")
tests=$?
wait $lint
linted=$?
if [ $linted -ne 0 ]; then
  grep -E "(error|warning): |Error [0-9]" "$log"
  echo "The lint found the above (whole log: $log)."
else
  echo "Lint: no finding."
fi
[ $tests -eq 0 ] && [ $linted -eq 0 ]
