#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshots of the bundled worlds with replays and
# compares them with the committed ones, so they never go stale. With --update
# it writes them into docs/screenshots instead.
# Usage: readme_screenshots.sh ADVRUN SOURCE_DIR DEMO_WORLD GREEK_WORLD [--update]
set -u
advrun=$1 src=$2 demo=$3 greek=$4 update=${5:-}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
"$advrun" --replay "$src/tests/replay/demo_screenshots.replay" --screenshots "$shots" "$demo" &&
  "$advrun" --replay "$src/tests/replay/greek_screenshot.replay" --screenshots "$shots" "$greek" ||
  exit 1
status=0
for name in title room verbs inventory greek; do
  if [ "$update" = --update ]; then
    cp "$shots/$name.png" "$src/docs/screenshots/$name.png"
  elif ! cmp -s "$shots/$name.png" "$src/docs/screenshots/$name.png"; then
    echo "docs/screenshots/$name.png is stale; regenerate with: tests/replay/readme_screenshots.sh" \
      "build/apps/advrun . build/replay-worlds/demo build/replay-worlds/greek --update" >&2
    status=1
  fi
done
exit $status
