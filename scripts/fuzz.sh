#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-30}
status=0
for f in $(find build/fuzz/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort); do
  name=$(basename "$f")
  target=${name#fuzz_}
  seeds=fuzz/corpus/$target
  work=build/fuzz/corpus/$target
  mkdir -p "$work" fuzz/artifacts
  echo "== $name (${secs}s)"
  if ! "$f" -max_total_time="$secs" -artifact_prefix=fuzz/artifacts/"$name"- -print_final_stats=1 \
       "$work" $( [ -d "$seeds" ] && echo "$seeds" ) 2>build/fuzz/"$name".log; then
    echo "   FAILED: see build/fuzz/$name.log and fuzz/artifacts/"
    status=1
  else
    grep -E '^stat::number_of_executed_units' build/fuzz/"$name".log | sed 's/^/   /' || true
  fi
done
exit $status
