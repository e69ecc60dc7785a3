#!/usr/bin/env bash
# Fails when the includes between folders go round in a circle: between the folders of game/, between the
# namespaces of framework/, between the modules of engine/, or upward from a layer to the one above it
# (app -> game -> framework -> engine). A loop is printed with the includes that make it.
# usage: scripts/check-cycles.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# "file included/path/" for every include of a path inside the project.
includes() { find "$@" \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 grep -Ho '^#include "[a-z]*/[A-Za-z0-9_]*/' | sed 's|:#include "| |'; }

# "from to file" for every include of another folder under the same root.
edges() {
  includes "$1" | awk -v root="$1" '{
    n = split($1, f, "/"); split($2, t, "/")
    if (t[1] == root && n > 2 && f[2] != t[2]) print f[2], t[2], $1
  }' | sort -u -k1,2
}

failed=0
for root in engine framework game; do
  list=$(edges "$root")
  loops=$(printf '%s\n' "$list" | cut -d' ' -f1,2 | tsort 2>&1 >/dev/null || true)
  [ -z "$loops" ] && continue
  failed=1
  echo "include loop between the folders of $root/:"
  # tsort names each loop's members in order, one a line after its "contains a loop" line.
  while read -r -a members; do
    for i in "${!members[@]}"; do
      a=${members[$i]}
      b=${members[$(((i + 1) % ${#members[@]}))]}
      printf '%s\n' "$list" | awk -v a="$a" -v b="$b" '$1 == a && $2 == b { print "  " a " -> " b ": " $3 }'
    done
    echo
  done < <(printf '%s\n' "$loops" | awk '/contains a loop/ { if (n) print line; line = ""; n = 1; next }
                                      { sub(/^tsort: /, ""); line = line " " $0 } END { if (n) print line }')
done

# Each layer includes only the layers below it.
upward=$(includes engine framework game | awk '
  BEGIN { rank["engine"] = 0; rank["framework"] = 1; rank["game"] = 2; rank["app"] = 3 }
  { split($1, f, "/"); split($2, t, "/"); if ((t[1] in rank) && rank[t[1]] > rank[f[1]]) print "  " $1 " includes " $2 }')
if [ -n "$upward" ]; then
  echo "includes from a layer to one above it (app -> game -> framework -> engine):"
  echo "$upward"
  failed=1
fi

[ "$failed" -eq 0 ] && echo "no include loops between folders"
exit "$failed"
