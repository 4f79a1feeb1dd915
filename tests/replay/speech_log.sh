#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --speak and --log through the real player: the speech replay's
# expectations hold, the log holds the room names as headings and the text
# area's lines as paragraphs, a second session is appended, and a log that
# cannot be written is one line on standard error.
#   speech_log.sh ADVRUN WORLD_GEN SPEECH_REPLAY COMFORTS_REPLAY
set -u
ADVRUN=$1
WORLD_GEN=$2
SCRIPT=$3
COMFORTS=$4
WORK=$(mktemp -d "${TMPDIR:-/tmp}/advrun-speech.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

"$WORLD_GEN" "$WORK/world" || fail "cannot write the test world"
"$ADVRUN" --replay "$SCRIPT" --speak --log "$WORK/game.log" --transcript "$WORK/t.txt" \
  "$WORK/world" || fail "speech replay: $(grep '^failed' "$WORK/t.txt")"

# With the comforts: the list's bar and F9.
"$ADVRUN" --replay "$COMFORTS" --speak --transcript "$WORK/c.txt" "$WORK/world" ||
  fail "speech with comforts: $(grep '^failed' "$WORK/c.txt")"

cat >"$WORK/want.log" <<'LOG'
# advrun — world

## Hall
A grand hall.
There is a lamp here.
There is a coin here.
There is a box here.

## Garden
A quiet garden.
A crystal glows in the grass.
A cat is here.

A sleepy cat.

## Hall

## Cellar
It's pitch dark here...

## Hall
You get the lamp.

Are you sure (Y/N)?
You have played 6 rounds.
You have scored 3/16 points.
You have visited 3/7 locations.
-<Enter>-
LOG
diff -u "$WORK/want.log" "$WORK/game.log" || fail "log content"

# Without --speak nothing is spoken, and the log takes a second session.
printf 'key enter\nkey enter\nkey enter\nexpect Hall\nexpect-not-speak Hall\n' >"$WORK/short.replay"
"$ADVRUN" --replay "$WORK/short.replay" --log "$WORK/game.log" "$WORK/world" >/dev/null ||
  fail "second session"
{
  cat "$WORK/want.log"
  printf '\n# advrun — world\n\n## Hall\nA grand hall.\nThere is a lamp here.\n'
  printf 'There is a coin here.\nThere is a box here.\n'
} >"$WORK/want2.log"
diff -u "$WORK/want2.log" "$WORK/game.log" || fail "appended session"

# A log that cannot be written: one line, exit 2, nothing played.
mkdir "$WORK/folder"
"$ADVRUN" --replay "$WORK/short.replay" --log "$WORK/folder" "$WORK/world" >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" -eq 2 ] || fail "unwritable log: exit $status"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "unwritable log: $(cat "$WORK/err")"
grep -q "cannot write the log" "$WORK/err" || fail "unwritable log: $(cat "$WORK/err")"
[ ! -s "$WORK/out" ] || fail "unwritable log: the game ran"
echo "ok"
