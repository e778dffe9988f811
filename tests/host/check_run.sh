#!/usr/bin/env bash
# Runs a host program once and checks its exit status and its output together.
#
#   check_run.sh [CHECK...] -- PROGRAM [ARGUMENT...]
#
#   --status=N        the exit status expected (default 0)
#   --match=REGEX     the output must match REGEX (repeatable)
#   --no-match=REGEX  the output must not match REGEX (repeatable)
#   --file=PATH       PATH must exist below the data folder after the run (repeatable)
#   --data=DIR        the data folder (XDG_DATA_HOME) of the run, kept afterwards; by default a fresh
#                     folder under $TMPDIR (else /tmp), removed afterwards
#   --signal=SIG      send SIG (TERM, INT) to the program once its output matches --after
#   --after=REGEX     with --signal: what the output must show first (at most 60 s)
#
# The output is standard output and standard error together. A REGEX is a Perl pattern over the whole
# output, with "." matching newlines too (as CTest's own patterns do); add (?m) to anchor at lines.
# Every run must also be free of sanitizer reports. On a failure the script says which check failed,
# prints the output and exits 1.
set -uo pipefail

status=0
matches=()
absent=()
files=()
data=
signal=
after=
while [ $# -gt 0 ]; do
  case "$1" in
    --status=*) status=${1#*=} ;;
    --match=*) matches+=("${1#*=}") ;;
    --no-match=*) absent+=("${1#*=}") ;;
    --file=*) files+=("${1#*=}") ;;
    --data=*) data=${1#*=} ;;
    --signal=*) signal=${1#*=} ;;
    --after=*) after=${1#*=} ;;
    --) shift; break ;;
    *) echo "check_run: unknown check $1" >&2; exit 2 ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "check_run: no program given" >&2; exit 2; }
if [ -n "$signal" ] && [ -z "$after" ]; then echo "check_run: --signal needs --after" >&2; exit 2; fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/check_run.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
if [ -z "$data" ]; then data="$scratch/data"; fi
mkdir -p "$data"
out="$scratch/output"
# The output file exists before the program starts, so a check never looks at a file not yet made.
: >"$out"

# True when the file matches the Perl pattern; a file that cannot be read matches nothing.
matches_pattern() {
  PATTERN="$2" perl -0777 -e 'open(my $f, "<", $ARGV[0]) or exit 1; local $/; my $t = <$f>;
    exit((defined $t && $t =~ /$ENV{PATTERN}/s) ? 0 : 1)' "$1"
}

if [ -n "$signal" ]; then
  # With job control the program does not start with SIGINT ignored, as background jobs otherwise do.
  set -m
  XDG_DATA_HOME="$data" "$@" >"$out" 2>&1 &
  pid=$!
  set +m
  waited=0
  until matches_pattern "$out" "$after"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "check_run: the program ended before its output showed: $after"
      break
    fi
    if [ "$waited" -ge 600 ]; then
      echo "check_run: 60 s passed before the output showed: $after"
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -s "$signal" "$pid" 2>/dev/null
  wait "$pid"
  rc=$?
else
  XDG_DATA_HOME="$data" "$@" >"$out" 2>&1
  rc=$?
fi

failed=()
[ "$rc" -eq "$status" ] || failed+=("exit status $rc, expected $status")
for m in "${matches[@]}"; do
  matches_pattern "$out" "$m" || failed+=("no match for: $m")
done
for m in "${absent[@]}"; do
  ! matches_pattern "$out" "$m" || failed+=("unwanted match for: $m")
done
if matches_pattern "$out" '(?m)^(==\d+==ERROR: |SUMMARY: \w+Sanitizer|WARNING: ThreadSanitizer)|: runtime error: '; then
  failed+=("a sanitizer report")
fi
for f in "${files[@]}"; do
  [ -e "$data/$f" ] || failed+=("no file $f in the data folder")
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "check_run: $*"
  for f in "${failed[@]}"; do echo "check_run: FAILED: $f"; done
  echo "----- output -----"
  cat "$out"
  exit 1
fi
exit 0
