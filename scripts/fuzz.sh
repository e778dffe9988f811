#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time over its seed corpus.
# FUZZ_SECONDS (default 30) per target; FUZZ_RUNS, when set, also ends each target after that many
# executions; FUZZ_TARGETS (names without "fuzz_", space-separated) picks some targets only;
# FUZZ_BUILD (default build/fuzz) is the fuzz build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-30}
runs=${FUZZ_RUNS:-}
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
  if [ -n "${FUZZ_TARGETS:-}" ] && ! [[ " $FUZZ_TARGETS " == *" $target "* ]]; then continue; fi
  seeds=fuzz/corpus/$target
  work=$build/corpus/$target
  log=$build/$name.log
  mkdir -p "$work" fuzz/artifacts
  args=(-max_total_time="$secs" -artifact_prefix=fuzz/artifacts/"$name"- -print_final_stats=1)
  [ -n "$runs" ] && args+=(-runs="$runs")
  [ -f "fuzz/$target.dict" ] && args+=(-dict="fuzz/$target.dict")
  echo "== $name (${secs}s${runs:+ or $runs runs})"
  # New inputs go to the build's corpus; the committed seeds are only read.
  if ! "$f" "${args[@]}" "$work" $( [ -d "$seeds" ] && echo "$seeds" ) 2>"$log"; then
    echo "   FAILED: see $log and fuzz/artifacts/"
    status=1
  else
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" | sed 's/^/   /' || true
    if grep -q 'disabled leak detection' "$log"; then
      echo "   FAILED: the leak check was switched off (the target keeps memory across inputs); see $log"
      status=1
    fi
  fi
done
exit $status
