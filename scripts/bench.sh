#!/usr/bin/env bash
# Runs every benchmark binary of the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
found=0
for b in $(find build/release -maxdepth 2 -type f -name '*_bench' -perm -u+x | sort); do
  found=1
  echo "== $b"
  "$b" --benchmark_counters_tabular=true "$@"
done
[ "$found" = 1 ] || { echo "no benchmark binaries found"; exit 1; }
