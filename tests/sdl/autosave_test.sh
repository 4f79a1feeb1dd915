#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The autosave of the real player in a window under Xvfb: SIGTERM in the
# middle of a game writes autosave.sav into the save folder (--saves, made
# on demand) with the game as it stood, the player ends with code 1 as
# before, and the autosave loads in the headless player; Ctrl+C (SIGINT)
# before the game has started writes nothing.
#   autosave_test.sh ADVRUN WORLD_GEN XTOOL
set -u
ADVRUN=$1
WORLD_GEN=$2
XTOOL=$3
source "$(dirname "$0")/xvfb_lib.sh"

"$WORLD_GEN" "$WORK/world" || fail "cannot write the test world"
SAVES="$WORK/saves/deep"
start_xvfb 1024x768x24
cd "$WORK"

# Into the garden, then SIGTERM.
timeout 120 "$ADVRUN" --window --saves "$SAVES" "$WORK/world" \
  >"$WORK/term.out" 2>"$WORK/term.err" &
APP_PID=$!
WID=$(find_window) || fail "no window"
xdotool mousemove --window "$WID" 600 460
xdotool windowfocus --sync "$WID"
# The world's first start opens the help by itself; a key closes it.
xdotool key --delay 200 Return Return Return Escape
"$XTOOL" watch "$WID" 300 40 310 50 FF55FF 20000 || fail "the game never showed the hall"
xdotool mousemove --window "$WID" 179 127 click 1
"$XTOOL" watch "$WID" 300 40 310 50 FFFF55 20000 || fail "east did not lead to the garden"
xdotool mousemove --window "$WID" 600 460
# The garden's picture shows before its text: give the game time to reach
# its next wait for input, the state an autosave holds.
sleep 1
kill -TERM "$APP_PID"
wait_exit 20
status=$?
[ "$status" -eq 1 ] || fail "SIGTERM: exit status $status, want 1"
[ "$(stat -c %s "$SAVES/autosave.sav" 2>/dev/null)" = 914 ] || fail "SIGTERM wrote no autosave"
grep -qF "autosave.sav" "$WORK/term.err" || fail "the player did not say where the game was kept"
[ ! -s "$WORK/term.out" ] || fail "SIGTERM printed on standard output: $(cat "$WORK/term.out")"
[ -e "$SAVES/.advrun-help-seen" ] || fail "the first start's help was not remembered"
ls -A "$SAVES" | grep -qvx -e autosave.sav -e .advrun-help-seen && fail "left behind: $(ls -A "$SAVES")"

cat >"$WORK/load.replay" <<SCRIPT
key enter
key enter
key enter
expect Hall
button load
key y
choose autosave.sav
expect Garden
button inventory
expect You have played 2 rounds.
SCRIPT
"$ADVRUN" --replay "$WORK/load.replay" --saves "$SAVES" "$WORK/world" >"$WORK/load.out" 2>&1 ||
  fail "the autosave does not load: $(cat "$WORK/load.out")"

# Ctrl+C at the logo, before the game has begun: nothing to keep.
rm -rf "$WORK/saves"
timeout 60 "$ADVRUN" --window --saves "$SAVES" "$WORK/world" \
  >"$WORK/int.out" 2>"$WORK/int.err" &
APP_PID=$!
WID=$(find_window) || fail "no window for the second game"
sleep 0.5
kill -INT "$APP_PID"
wait_exit 20
status=$?
[ "$status" -eq 1 ] || fail "SIGINT: exit status $status, want 1"
[ ! -e "$WORK/saves" ] || fail "SIGINT before the game began wrote $(ls -R "$WORK/saves")"
echo PASS
