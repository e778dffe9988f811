#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time over its seed corpus.
# FUZZ_SECONDS (default 30) per target; FUZZ_BUILD (default build/fuzz) is the fuzz build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-30}
build=${FUZZ_BUILD:-build/fuzz}
targets=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
if [ -z "$targets" ]; then
  echo "fuzz: no fuzz targets under $build/fuzz (build the fuzz preset first)" >&2
  exit 1
fi
status=0
for f in $targets; do
  name=$(basename "$f")
  target=${name#fuzz_}
  seeds=fuzz/corpus/$target
  work=$build/corpus/$target
  log=$build/$name.log
  mkdir -p "$work" fuzz/artifacts
  args=(-max_total_time="$secs" -artifact_prefix=fuzz/artifacts/"$name"- -print_final_stats=1)
  [ -f "fuzz/$target.dict" ] && args+=(-dict="fuzz/$target.dict")
  echo "== $name (${secs}s)"
  # New inputs go to the build's corpus; the committed seeds are only read.
  if ! "$f" "${args[@]}" "$work" $( [ -d "$seeds" ] && echo "$seeds" ) 2>"$log"; then
    echo "   FAILED: see $log and fuzz/artifacts/"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$log" | sed 's/^/   /' || true
  fi
done
exit $status
