#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --speak in a window under Xvfb: the first room is read aloud into the one
# audio stream (SDL's "disk" driver writes it to a file), and without an
# audio device the game plays on silently, saying nothing about it.
#   speech_test.sh ADVRUN WORLD_GEN XTOOL
set -u
ADVRUN=$1
WORLD_GEN=$2
XTOOL=$3
source "$(dirname "$0")/xvfb_lib.sh"

"$WORLD_GEN" "$WORK/world" || fail "cannot write the test world"
start_xvfb 1024x768x24
cd "$WORK"

# Samples that are neither silence nor the speaker's square wave: a voice.
voiced() { od -An -td2 -v "$1" | tr -s " " "\n" | grep -cvxE -- "|0|6000|-6000"; }
# spoken FILE: more than half a second of voice in FILE.
spoken() { [ "$(voiced "$1" 2>/dev/null)" -gt 20000 ] 2>/dev/null; }
# Standard error without SDL's notes about its disk audio driver.
errors() { grep -v -e "^CRITICAL: " -e "advrun: game kept in" "$1"; }

play_to_hall() {
  WID=$(find_window) || fail "no window"
  xdotool mousemove --window "$WID" 600 460
  xdotool windowfocus --sync "$WID"
  # The world's first start opens the help by itself; a key closes it.
  xdotool key --delay 200 Return Return Return Escape
  "$XTOOL" watch "$WID" 300 40 310 50 FF55FF 20000 || fail "the game never showed the hall"
}

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/voice.raw" \
  timeout 120 "$ADVRUN" --window --speak --saves "$WORK/saves" "$WORK/world" >"$WORK/voice.out" 2>"$WORK/voice.err" &
APP_PID=$!
play_to_hall
# Looking at the picture: "A grand hall. There is a lamp here..." lasts
# some seconds (the keys that closed the help stopped what came before).
# The hall may show before the first-start help covers it: a first click
# closes the help if it is still open, the second looks for certain.
xdotool mousemove --window "$WID" 450 200 click 1 sleep 0.5 click 1
xdotool mousemove --window "$WID" 600 460
wait_until 20 spoken "$WORK/voice.raw" || fail "the room was not read aloud"
kill -TERM "$APP_PID"
wait_exit 20
! errors "$WORK/voice.err" || fail "errors: $(cat "$WORK/voice.err")"

# No audio device at all: silent, and not a word about it.
SDL_AUDIODRIVER=no-such-driver timeout 120 "$ADVRUN" --window --speak --saves "$WORK/saves" "$WORK/world" \
  >"$WORK/mute.out" 2>"$WORK/mute.err" &
APP_PID=$!
play_to_hall
xdotool mousemove --window "$WID" 179 127 click 1
"$XTOOL" watch "$WID" 300 40 310 50 FFFF55 20000 || fail "east did not lead to the garden"
kill -TERM "$APP_PID"
wait_exit 20
status=$?
[ "$status" -eq 1 ] || fail "without audio: exit status $status, want 1"
! errors "$WORK/mute.err" || fail "without audio: $(cat "$WORK/mute.err")"
echo "ok"
