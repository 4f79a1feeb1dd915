#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window device under Xvfb, driven through the X server with xdotool:
# keys and text (Greek too) arrive as keyboard codes, a click at a window
# point arrives at that screen point (also when the window is resized and
# the screen is scaled and letterboxed), the window shows the framebuffer
# with the cursor (only while the pointer is over it), F12 writes a
# screenshot, the speaker plays a square wave, --record writes a replay script,
# closing the window or SIGINT ends with exit code 1, and without a display
# the device reports that graphics cannot start.
#   smoke_test.sh SDL_SMOKE PNG_CHECK XTOOL TONE_CHECK
set -u
SMOKE=$1
CHECK=$2
XTOOL=$3
TONE=$4
source "$(dirname "$0")/xvfb_lib.sh"

# No display at all.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 "$SMOKE" 2>/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "no display: exit status $status, want 1"
[ "$out" = "VGA 640X480 required." ] || fail "no display: printed '$out'"

# A screen where the window starts at scale 1 and has room for scale 2.
start_xvfb 1280x1024x24
cd "$WORK"

start_smoke() {
  : >smoke.out
  timeout 120 "$SMOKE" "$@" >smoke.out 2>smoke.err &
  APP_PID=$!
  wait_until 20 has_line smoke.out ready || fail "the program did not start"
  WID=$(find_window) || fail "no window"
}

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/tone.raw" start_smoke "$WORK/walk.replay"
xdotool mousemove --window "$WID" 150 150 click 1
wait_until 10 has_line smoke.out "release 0 150 150" || fail "click not seen at 150 150"
xdotool mousemove --window "$WID" 10 460 click 3
wait_until 10 has_line smoke.out "release 1 10 460" || fail "right click not seen"
# The wheel: two steps down, one up (the recording below holds them).
xdotool click 5 click 5 click 4
xdotool mousemove --window "$WID" 150 150
xdotool windowfocus --sync "$WID"
xdotool key --delay 30 Return KP_Enter BackSpace space Up Down Left Right F1 F10 Home End \
  Prior Next Insert Delete Tab
xdotool type --delay 30 'Az9'
# Letters missing from the keyboard map are typed through a keycode that
# xdotool remaps for a moment: the delay gives the window time to read it.
xdotool type --delay 300 'αΣά'
expected=(13 13 8 32 0 72 0 80 0 75 0 77 0 59 0 68 0 71 0 79 0 73 0 81 0 82 0 83 9 65 122 57
  152 145 225)
want=$(printf 'key %s\n' "${expected[@]}")
keys_arrived() { [ "$(grep '^key ' smoke.out)" = "$want" ]; }
wait_until 10 keys_arrived || fail "keys: got $(grep '^key ' smoke.out | tr '\n' ' ')"

# F12 is the device's own: a screenshot, never a key for the program.
xdotool key F12
wait_until 10 test -s advrun-0001.png || fail "F12 wrote no screenshot"
sleep 0.3
"$CHECK" advrun-0001.png \
  at 50 50 0000AA at 120 120 00AA00 at 199 199 00AA00 at 200 200 0000AA at 639 479 FFFF55 \
  at 150 150 FFFFFF at 153 153 FFFFFF at 154 154 00AA00 at 149 150 00AA00 ||
  fail "screenshot pixels"
[ "$(grep -c '^key ' smoke.out)" -eq "${#expected[@]}" ] || fail "F12 reached the program"

# The speaker.
xdotool key s
wait_until 10 has_line smoke.out tone || fail "no tone played"

# The window itself shows the same screen, cursor included.
"$XTOOL" capture "$WID" window1.png || fail "cannot capture the window"
"$CHECK" window1.png same advrun-0001.png || fail "the window does not show the screen"

# With the pointer off the window, the desktop's cursor shows, not the game's.
xdotool mousemove 5 5
no_cursor() {
  "$XTOOL" capture "$WID" window1b.png && "$CHECK" window1b.png none 0 0 639 479 FFFFFF >/dev/null
}
wait_until 10 no_cursor || fail "the game's cursor stays on the window after the pointer left"

# Twice the size and a little taller: scale 2, letterboxed 20 pixels at the top.
xdotool windowmove --sync "$WID" 0 0 windowsize --sync "$WID" 1280 1000
xdotool mousemove --window "$WID" $((2 * 170)) $((20 + 2 * 170)) click 1
wait_until 10 has_line smoke.out "release 0 170 170" || fail "click not mapped through the scale"
xdotool mousemove --window "$WID" 5 5 click 1
wait_until 10 has_line smoke.out "release 0 2 0" || fail "click on the border not clamped"
xdotool mousemove --window "$WID" 1100 600
sleep 0.3
"$XTOOL" capture "$WID" window2.png || fail "cannot capture the resized window"
"$CHECK" window2.png count 0 0 1279 19 000000 25600 count 0 980 1279 999 000000 25600 \
  at 100 120 0000AA at 101 121 0000AA at 200 220 00AA00 at 399 419 00AA00 at 400 420 0000AA \
  at 1100 600 FFFFFF at 1107 607 FFFFFF at 1108 608 0000AA at 1279 979 FFFF55 ||
  fail "resized window: pixels"

# Closing the window ends the program through its exit, code 1.
"$XTOOL" close "$WID" || fail "cannot close the window"
wait_exit 20
status=$?
[ "$status" -eq 1 ] || fail "window close: exit status $status, want 1"
has_line smoke.out "exit 1" || fail "window close did not end through the program's exit"

# The recording names the click by its place and the keys by name.
for line in "button square" "rclick 10 460" "move 150 150" "key enter" "key backspace" \
  "key space" "key up" "key f10" "key pgdn" "key del" "key tab" "type Az9αΣάs" "click 2 0" \
  "wheel 1" "wheel -1"; do
  has_line walk.replay "$line" || fail "recording lacks '$line': $(cat walk.replay)"
done
grep -qi 'f11\|f12' walk.replay && fail "recording holds the device's own keys"
"$TONE" tone.raw 44100 440 250 || fail "the tone is not a 440 Hz square wave of 300 ms"

# SIGINT ends it the same way.
start_smoke
kill -INT "$APP_PID"
wait_exit 20
status=$?
[ "$status" -eq 1 ] || fail "SIGINT: exit status $status, want 1"
has_line smoke.out "exit 1" || fail "SIGINT did not end through the program's exit"
echo "PASS"
