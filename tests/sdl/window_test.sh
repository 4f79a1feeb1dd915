#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real player in a window under Xvfb, driven through the X server with
# xdotool and checked against the headless player on the same world:
# screenshots taken with the game's own F12 key show the first room (its
# picture and name) and the verb list opened by the space bar; the window
# shows the same screens as the headless player, and the flash of a clicked
# panel button; a game played with --record and replayed headless ends on
# the same screen (room, score and all); closing the window and quitting
# both end with code 1 (closing keeps an autosave, quitting none), and a
# game that ends by itself is recorded so.
#   window_test.sh ADVRUN WORLD_GEN PNG_CHECK XTOOL
set -u
ADVRUN=$1
WORLD_GEN=$2
CHECK=$3
XTOOL=$4
source "$(dirname "$0")/xvfb_lib.sh"

"$WORLD_GEN" "$WORK/world" || fail "cannot write the test world"
# The help that opens by itself at a world's first start has been seen.
touch "$WORK/world/.advrun-help-seen"
mkdir -p "$WORK/ref" "$WORK/play"

# Where the test clicks: the first row of an open list, and a resting place
# for the pointer away from everything.
ROW1="60 256"
REST="600 460"

# The same steps, headless: reference screens.
cat >"$WORK/ref.replay" <<SCRIPT
move $REST
key enter
key enter
key enter
expect Hall
screenshot hall.png
key space
screenshot verbs.png
click $ROW1
screenshot objects.png
click $ROW1
screenshot chosen.png
key space
expect lamp
move $REST
screenshot taken.png
button east
expect Garden
button west
button inventory
screenshot inventory-clicked.png
move $REST
screenshot inventory.png
SCRIPT
"$ADVRUN" --replay "$WORK/ref.replay" --screenshots "$WORK/ref" "$WORK/world" \
  >"$WORK/ref.out" 2>&1 || fail "headless reference run: $(cat "$WORK/ref.out")"
cat >"$WORK/ref2.replay" <<SCRIPT
move $REST
key enter
key enter
key enter
button quit
move $REST
screenshot sure.png
SCRIPT
"$ADVRUN" --replay "$WORK/ref2.replay" --screenshots "$WORK/ref" "$WORK/world" \
  >"$WORK/ref2.out" 2>&1 || fail "headless reference run: $(cat "$WORK/ref2.out")"

# Without a display the player says so and ends with code 1; a recording
# that cannot be written stops it before it starts.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 "$ADVRUN" --window \
  "$WORK/world" 2>/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "no display: exit status $status, want 1"
[ "$out" = "VGA 640X480 required." ] || fail "no display: printed '$out'"
# SDL's fallback drivers draw into memory only: no display either.
for driver in offscreen dummy; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=$driver timeout 20 "$ADVRUN" --window \
    "$WORK/world" 2>/dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "$driver driver: exit status $status, want 1"
  [ "$out" = "VGA 640X480 required." ] || fail "$driver driver: printed '$out'"
done
err=$(timeout 20 "$ADVRUN" --window --record "$WORK/missing/walk.replay" "$WORK/world" 2>&1)
status=$?
[ "$status" -eq 2 ] || fail "unwritable recording: exit status $status, want 2"
[ "$err" = "advrun: cannot write $WORK/missing/walk.replay" ] ||
  fail "unwritable recording: printed '$err'"

start_xvfb 1024x768x24
cd "$WORK/play"
timeout 300 "$ADVRUN" --window --record "$WORK/walk.replay" "$WORK/world" \
  >"$WORK/advrun.out" 2>"$WORK/advrun.err" &
APP_PID=$!
WID=$(find_window) || fail "no window"
title=$(xdotool getwindowname "$WID")
[ "$title" = "advrun — world — F1: help" ] || fail "window title '$title'"

# screen_is REF: the window shows exactly the reference screenshot.
screen_is() {
  "$XTOOL" capture "$WID" "$WORK/capture.png" 2>/dev/null &&
    "$CHECK" "$WORK/capture.png" same "$1" >/dev/null
}
wait_screen() {
  wait_until 20 screen_is "$WORK/ref/$1" ||
    fail "the window never showed $1: $("$CHECK" "$WORK/capture.png" same "$WORK/ref/$1")"
}
# shot N: presses F12 and waits for advrun-000N.png.
shot() {
  xdotool key F12
  wait_until 10 test -s "advrun-000$1.png" || fail "F12 wrote no advrun-000$1.png"
  sleep 0.2
}

xdotool mousemove --window "$WID" $REST
xdotool windowfocus --sync "$WID"
xdotool key --delay 200 Return Return Return

# The first room.
wait_screen hall.png
shot 1
"$CHECK" advrun-0001.png same "$WORK/ref/hall.png" \
  at 289 28 FF55FF at 610 227 FF55FF at 450 120 FF55FF at 288 28 555555 at 611 227 555555 \
  count 279 8 618 20 FFFFFF 20 at 598 458 000000 at 600 460 FFFFFF ||
  fail "the first room: picture, name or cursor"

# The space bar opens the verb list.
xdotool key space
wait_screen verbs.png
shot 2
"$CHECK" advrun-0002.png same "$WORK/ref/verbs.png" \
  count 26 251 127 465 AAAAAA 15000 count 26 251 127 465 000000 300 ||
  fail "the verb list"

# A click on a row picks it: the object list follows, then the echo.
xdotool mousemove --window "$WID" $ROW1 click 1
wait_screen objects.png
xdotool click 1
wait_screen chosen.png
xdotool key space
xdotool mousemove --window "$WID" $REST
wait_screen taken.png

# Through the panel to the garden and back; each click waits for the
# picture to change, so the pointer never leaves a button before the game
# has looked at it.
xdotool mousemove --window "$WID" 179 127 click 1
"$XTOOL" watch "$WID" 300 40 310 50 FFFF55 20000 || fail "east did not lead to the garden"
xdotool mousemove --window "$WID" 112 127 click 1
"$XTOOL" watch "$WID" 300 40 310 50 FF55FF 20000 || fail "west did not lead back to the hall"

# The inventory button.
xdotool mousemove --window "$WID" 145 127 click 1
wait_screen inventory-clicked.png

# The inventory, with the score.
xdotool mousemove --window "$WID" $REST
wait_screen inventory.png
shot 3
"$CHECK" advrun-0003.png same "$WORK/ref/inventory.png" || fail "the inventory screen"

# Closing the window ends the game with exit code 1, keeping the game in
# autosave.sav (in the game folder: no --saves given).
"$XTOOL" close "$WID" || fail "cannot close the window"
wait_exit 20
status=$?
[ "$status" -eq 1 ] || fail "closing the window: exit status $status, want 1"
[ "$(stat -c %s "$WORK/world/autosave.sav" 2>/dev/null)" = 914 ] ||
  fail "closing the window wrote no autosave"
rm -f "$WORK/world/autosave.sav"

# The recording, replayed headless, ends on the same screen.
for line in "key space" "choose get" "choose lamp" "button inventory"; do
  has_line "$WORK/walk.replay" "$line" || fail "recording lacks '$line': $(cat "$WORK/walk.replay")"
done
grep -q '^button \(east\|west\)$' "$WORK/walk.replay" || fail "recording lacks the moves"
cp "$WORK/walk.replay" "$WORK/check.replay"
printf 'move %s\nscreenshot final.png\n' "$REST" >>"$WORK/check.replay"
"$ADVRUN" --replay "$WORK/check.replay" --screenshots "$WORK/ref" "$WORK/world" \
  >"$WORK/replay.out" 2>&1 || fail "the recording does not replay: $(cat "$WORK/replay.out")"
"$CHECK" advrun-0003.png same "$WORK/ref/final.png" ||
  fail "the replayed recording ends on another screen: $(cat "$WORK/walk.replay")"
# Quitting through the panel: the game ends by itself with code 1, and its
# recording ends by expecting that.
timeout 120 "$ADVRUN" --window --record "$WORK/quit.replay" "$WORK/world" \
  >"$WORK/quit.out" 2>"$WORK/quit.err" &
APP_PID=$!
WID=$(find_window) || fail "no window for the second game"
xdotool mousemove --window "$WID" $REST
xdotool windowfocus --sync "$WID"
xdotool key --delay 200 Return Return Return
wait_screen hall.png
# A panel button flashes when clicked: the quit button, otherwise drawn like
# the screen around it, shows inverted for a moment. The flash is short, so
# when a busy machine kept the watcher from seeing it, the question is
# answered no and the button clicked again.
"$CHECK" advrun-0001.png count 22 149 85 172 555555 1536 || fail "the quit button is not plain"
flashed=""
for attempt in 1 2 3 4 5; do
  "$XTOOL" watch "$WID" 22 149 85 172 AAAAAA 3000 &
  WATCH_PID=$!
  sleep 0.3
  xdotool mousemove --window "$WID" 53 160 click 1
  wait "$WATCH_PID" && flashed=$attempt
  xdotool mousemove --window "$WID" $REST
  if [ "$attempt" = 1 ]; then
    wait_screen sure.png
  else
    sleep 0.5
  fi
  [ -n "$flashed" ] && break
  xdotool key n
  sleep 0.5
done
[ -n "$flashed" ] || fail "the window never showed the quit button's flash"
xdotool key --delay 100 y Return
wait_exit 20
status=$?
[ "$status" -eq 1 ] || fail "quitting: exit status $status, want 1"
[ ! -e "$WORK/world/autosave.sav" ] || fail "a game that ended by itself left an autosave"
[ "$(tail -n 1 "$WORK/quit.replay")" = "expect-exit" ] ||
  fail "the recording does not end with the ending: $(cat "$WORK/quit.replay")"
"$ADVRUN" --replay "$WORK/quit.replay" "$WORK/world" >"$WORK/quit-replay.out" 2>&1 ||
  fail "the recorded game does not replay to its end: $(cat "$WORK/quit-replay.out")"
echo "PASS (the flash was seen at click $flashed)"
