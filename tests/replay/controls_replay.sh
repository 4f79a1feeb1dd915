#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one replay of the added controls in a fresh copy of the engine world
# (with the extra exits), in a temporary folder removed afterwards. Every
# pair of screenshots NAME-before.png / NAME-after.png the script takes must
# be the same image.
#   controls_replay.sh ADVRUN WORLD_GEN SCRIPT [ADVRUN OPTIONS...]
set -u
ADVRUN=$1
WORLD_GEN=$2
SCRIPT=$3
shift 3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/advrun-controls.XXXXXX") || exit 2
trap 'rm -rf "$WORK"' EXIT
"$WORLD_GEN" "$WORK/world" controls || exit 2
"$ADVRUN" --replay "$SCRIPT" --screenshots "$WORK/shots" --transcript "$WORK/transcript" "$@" \
  "$WORK/world" || {
  status=$?
  tail -n 40 "$WORK/transcript"
  exit "$status"
}
for before in "$WORK"/shots/*-before.png; do
  [ -e "$before" ] || continue
  after=${before%-before.png}-after.png
  cmp -s "$before" "$after" || {
    echo "the screen changed: $(basename "$before") and $(basename "$after") differ"
    exit 1
  }
done
echo PASS
