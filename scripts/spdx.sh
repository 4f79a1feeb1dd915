#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line at the top of every source file git tracks that lacks
# it (after a #! line), or with --check lists those files and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'
check=0
[ "${1:-}" = "--check" ] && check=1
missing=0
while IFS= read -r f; do
  case "$f" in
    *.cpp | *.h | *.js | *.mjs | *.css) prefix='// ' suffix='' ;;
    *.html) prefix='<!-- ' suffix=' -->' ;;
    *CMakeLists.txt | *.cmake | *.sh | play | run-tests | .ci/run) prefix='# ' suffix='' ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  head -n 3 "$f" | grep -q "$line" && continue
  if [ "$check" = 1 ]; then
    echo "no licence line: $f"
    missing=1
    continue
  fi
  tmp=$(mktemp)
  first=$(head -n 1 "$f")
  case "$first" in
    '#!'* | '<!DOCTYPE'* | '<!doctype'*)
      { printf '%s\n%s%s%s\n' "$first" "$prefix" "$line" "$suffix"; tail -n +2 "$f"; } >"$tmp" ;;
    *) { printf '%s%s%s\n' "$prefix" "$line" "$suffix"; cat "$f"; } >"$tmp" ;;
  esac
  cat "$tmp" >"$f"
  rm -f "$tmp"
done < <(git ls-files)
exit "$missing"
