#!/usr/bin/env bash
# Runs the main program on assets/: the game host when the game library exists, else the engine smoke host.
# The host exits with 3 when --frames or --seconds ended the run: for `make run` that is the planned end.
set -uo pipefail
cd "$(dirname "$0")/.."
bin=build/release
prog="$bin/engine/tdg_host_smoke"
[ -x "$bin/tdgame" ] && prog="$bin/tdgame"
"$prog" "$@"
rc=$?
if [ "$rc" -eq 3 ]; then
  echo "run: the time limit ended the run as planned"
  exit 0
fi
exit "$rc"
