#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshots of the demo world with a replay and compares
# them with the committed ones, so they never go stale. With --update it writes
# them into docs/screenshots instead.
# Usage: demo_screenshots.sh ADVRUN SOURCE_DIR WORLD [--update]
set -u
advrun=$1 src=$2 world=$3
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
"$advrun" --replay "$src/tests/replay/demo_screenshots.replay" --screenshots "$shots" "$world" ||
  exit 1
status=0
for name in title room verbs inventory; do
  if [ "${4:-}" = --update ]; then
    cp "$shots/$name.png" "$src/docs/screenshots/$name.png"
  elif ! cmp -s "$shots/$name.png" "$src/docs/screenshots/$name.png"; then
    echo "docs/screenshots/$name.png is stale; regenerate with:" \
      "tests/replay/demo_screenshots.sh build/apps/advrun . WORLD --update" >&2
    status=1
  fi
done
exit $status
