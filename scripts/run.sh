#!/usr/bin/env bash
# Runs the main program on assets/: the game host when the game library exists, else the engine smoke host.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
if [ -x "$bin/tdgame" ]; then
  exec "$bin/tdgame" "$@"
fi
exec "$bin/engine/tdg_host_smoke" "$@"
