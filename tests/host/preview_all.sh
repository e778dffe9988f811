#!/usr/bin/env bash
# Previews every node file below ROOT/ini and ROOT/splash with `PROGRAM --show=FILE -root ROOT`: each must load
# whole (status 0, no file missing) and end without a sanitizer report.
#
#   preview_all.sh PROGRAM ROOT
#
# A node file is one whose root element is a "node" or names a type; the other files under ini/
# (levels, maps, settings) are data that no node is made from. The sample's windows and dialogs
# must be among the files found.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
root=$2

is_node_file() {
  perl -0777 -ne '
    s/<\?.*?\?>//sg; s/<!--.*?-->//sg; s/<!DOCTYPE[^>]*>//sg;
    exit(/<([\w:.-]+)(\s[^>]*)?>/s && ($1 eq "node" || ($2 // "") =~ /\btype\s*=/) ? 0 : 1);
  ' "$1"
}

count=0
failures=0
seen_windows=0
seen_dialogs=0
while IFS= read -r file; do
  is_node_file "$root/$file" || continue
  count=$((count + 1))
  case "$file" in
    ini/windows/*) seen_windows=1 ;;
    ini/dialogs/*) seen_dialogs=1 ;;
  esac
  if "$here/check_run.sh" --status=0 --match='frames=3 [^\n]* missing=0(\s|$)' \
       -- "$program" --show="$file" -root "$root"; then
    echo "preview: $file: ok"
  else
    echo "preview: $file: FAILED"
    failures=$((failures + 1))
  fi
done < <(cd "$root" && find ini splash -name '*.xml' 2>/dev/null | sort)

echo "preview: $count node files, $failures failed"
[ "$seen_windows" -eq 1 ] || { echo "preview: no window under ini/windows/ was found"; failures=$((failures + 1)); }
[ "$seen_dialogs" -eq 1 ] || { echo "preview: no dialog under ini/dialogs/ was found"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
