#!/bin/sh
# The soak trials against a built kiv (and the host stand-in's world):
# SOAK_KILLS, SOAK_ENDS, SOAK_FLOOD_KB and SOAK_NODES set the counts; the
# defaults are the full run. Prints the counts of every trial.
set -e
bin="$(cd "$1" && pwd)"
exec nice "$bin/soak" --bin "$bin" --kills "${SOAK_KILLS:-300}" --ends "${SOAK_ENDS:-300}" \
  --flood-kb "${SOAK_FLOOD_KB:-10240}" --nodes "${SOAK_NODES:-200}" ${SOAK_SEED:+--seed "$SOAK_SEED"}
