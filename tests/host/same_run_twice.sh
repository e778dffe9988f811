#!/usr/bin/env bash
# Runs a program twice, each run with a fresh data folder (XDG_DATA_HOME) of its own, and checks that
# both end with the same exit status and print the same output, the data folder's path aside. The
# first run's output follows, with a last line "exit status N", for the caller's checks.
#
#   same_run_twice.sh PROGRAM [ARGUMENT...]
set -uo pipefail
[ $# -gt 0 ] || { echo "same_run_twice: no program given" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/same_run_twice.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
for run in 1 2; do
  data="$scratch/data$run"
  mkdir -p "$data"
  XDG_DATA_HOME="$data" "$@" >"$scratch/out$run" 2>&1
  echo "exit status $?" >>"$scratch/out$run"
  DATA="$data" perl -pi -e 's/\Q$ENV{DATA}\E/DATA/g' "$scratch/out$run"
done
if ! diff -u "$scratch/out1" "$scratch/out2"; then
  echo "same_run_twice: the two runs differ"
  exit 1
fi
cat "$scratch/out1"
