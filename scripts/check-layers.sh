#!/usr/bin/env bash
# Checks that every #include "..." in the source folders follows the layer order of docs/layers.md:
# a file includes only files of its own layer or of layers below it. An include that runs upward
# passes only when the header is named in the allow-list (scripts/layers-allow.txt) for a layer at
# or below the including one, and the allow-listed header itself includes nothing above that layer.
# An allow-list entry that no include needs any more is an error too, so the list stays true.
#
#   check-layers.sh [--root DIR] [--allow FILE]
#
# Prints one line per fault ("file:line: ...") and exits 1 when there is any, 0 otherwise.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
allow=""
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root=$2; shift 2 ;;
    --allow) allow=$2; shift 2 ;;
    *) echo "check-layers: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[ -n "$allow" ] || allow="$root/scripts/layers-allow.txt"
[ -f "$allow" ] || { echo "check-layers: no allow-list at $allow" >&2; exit 2; }
allow=$(cd "$(dirname "$allow")" && pwd)/$(basename "$allow")

# The layers from the bottom. player/ holds two: its windows are the files listed here (without the
# extension); every other file of player/ is the player's model.
layers="engine core framework services player-model widgets player-windows units board battle app-map-shops devtools host"
windows="player/WindowMine player/WindowUpgradeBonuses"
folders="engine platform core framework services player widgets units board battle app map shops devtools host"

cd "$root"
files=()
for d in $folders; do
  [ -d "$d" ] || continue
  while IFS= read -r f; do files+=("$f"); done < <(find "$d" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) | sort)
done
[ ${#files[@]} -gt 0 ] || { echo "check-layers: no sources below $root" >&2; exit 2; }

awk -v count=${#files[@]} -v layers="$layers" -v windows="$windows" -v allowfile="$allow" '
function layerOf(path,    top, stem) {
    top = path; sub(/\/.*/, "", top)
    if (top == "engine" || top == "platform") return "engine"
    if (top == "player") {
        stem = path; sub(/\.[a-z]+$/, "", stem)
        return (stem in isWindow) ? "player-windows" : "player-model"
    }
    if (top == "app" || top == "map" || top == "shops") return "app-map-shops"
    if (top in rankOf) return top
    return ""
}
BEGIN {
    n = split(layers, names, " ")
    for (i = 1; i <= n; ++i) rankOf[names[i]] = i
    m = split(windows, w, " ")
    for (i = 1; i <= m; ++i) isWindow[w[i]] = 1
    while ((getline line < allowfile) > 0) {
        ++allowLine
        if (line ~ /^[ \t]*(#|$)/) continue
        split(line, f, /[ \t]+/)
        header = f[1]; lowest = f[2]; reason = line
        sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]*/, "", reason)
        if (!(lowest in rankOf)) { printf "%s:%d: \"%s\" names no layer\n", allowfile, allowLine, lowest; ++faults; continue }
        if (reason == "") { printf "%s:%d: %s is allowed without a reason\n", allowfile, allowLine, header; ++faults; continue }
        allowed[header] = rankOf[lowest]
        allowedAt[header] = allowLine
        used[header] = 0
    }
    close(allowfile)
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    from = layerOf(FILENAME)
    to = layerOf(target)
    if (to == "") {
        printf "%s:%d: includes \"%s\", which is in no layer (includes are written from the repository root)\n", FILENAME, FNR, target
        ++faults
        next
    }
    # What an allow-listed header includes itself, checked once every file is read.
    if (FILENAME in allowed) { innerN[FILENAME]++; inner[FILENAME, innerN[FILENAME]] = FNR SUBSEP target }
    if (rankOf[to] <= rankOf[from]) next
    if ((target in allowed) && allowed[target] <= rankOf[from]) { used[target] = 1; next }
    printf "%s:%d: includes \"%s\": %s is above %s\n", FILENAME, FNR, target, to, from
    ++faults
}
END {
    for (header in allowed) {
        if (!used[header]) {
            printf "%s:%d: %s is allowed but no lower layer includes it any more; remove the entry\n", allowfile, allowedAt[header], header
            ++faults
        }
        for (i = 1; i <= innerN[header]; ++i) {
            split(inner[header, i], e, SUBSEP)
            t = layerOf(e[2])
            if (t != "" && rankOf[t] > allowed[header]) {
                printf "%s:%d: includes \"%s\": an allowed value type includes nothing above %s\n", header, e[1], e[2], names[allowed[header]]
                ++faults
            }
        }
    }
    if (faults) { printf "check-layers: %d fault(s) against the layer order (docs/layers.md)\n", faults; exit 1 }
    printf "check-layers: %d files follow the layer order\n", count
}
' "${files[@]}"
