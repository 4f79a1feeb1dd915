#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the CPU the player uses while it sits idle in its main loop, in a
# window on a private Xvfb server: starts `advrun --window GAMEDIR`, presses
# Enter past the logo, the title and the introduction, rests the pointer on
# the window, lets it settle, and reads the CPU time of the process (all its
# threads) from /proc over the measuring period. With --moving the pointer
# moves over the window 60 times a second while it is measured.
#
#   scripts/measure-idle.sh [--advrun PATH] [--seconds N] [--keys "KEY..."]
#                           [--moving] [--scale 1|2] [GAMEDIR]
#
# PATH defaults to build/apps/advrun of this checkout, GAMEDIR to the
# current directory, KEYS (xdotool key names) to "Return Return Return".
# --scale picks the X screen's size so that the window opens at that scale.
# Prints the share of one core used by the player (and by the X server) and
# exits 0 when the player stayed under 1% (2% with --moving), 1 when not,
# 2 when it could not measure.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ADVRUN=$ROOT/build/apps/advrun
SECONDS_TO_MEASURE=10
KEYS="Return Return Return"
GAMEDIR=.
MOVING=0
SCALE=1
while [ $# -gt 0 ]; do
  case "$1" in
    --advrun) ADVRUN=$2; shift 2 ;;
    --seconds) SECONDS_TO_MEASURE=$2; shift 2 ;;
    --keys) KEYS=$2; shift 2 ;;
    --moving) MOVING=1; shift ;;
    --scale) SCALE=$2; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) GAMEDIR=$1; shift ;;
  esac
done
ADVRUN=$(realpath "$ADVRUN")
GAMEDIR=$(realpath "$GAMEDIR")
[ -x "$ADVRUN" ] || { echo "no player at $ADVRUN (build it first)"; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "needs Xvfb and xdotool"; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/advrun-idle.XXXXXX")
XVFB_PID=""
APP_PID=""
MOVER_PID=""
cleanup() {
  [ -n "$MOVER_PID" ] && kill "$MOVER_PID" 2>/dev/null && wait "$MOVER_PID" 2>/dev/null
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The player opens its window at the largest whole scale that leaves 64
# pixels of the screen free each way.
SCREEN_W=$((640 * SCALE + 100))
SCREEN_H=$((480 * SCALE + 100))
Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start"; exit 2; }
export DISPLAY=":$(head -n 1 "$WORK/display")"
unset WAYLAND_DISPLAY

(cd "$WORK" && exec "$ADVRUN" --window "$GAMEDIR" >"$WORK/advrun.out" 2>&1) &
APP_PID=$!
WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^advrun( |$)' 2>/dev/null | head -n 1)
[ -n "$WID" ] || { echo "the player showed no window"; cat "$WORK/advrun.out"; exit 2; }
# The pointer rests on the window, away from the picture.
xdotool mousemove --window "$WID" 600 460
xdotool windowfocus --sync "$WID" 2>/dev/null
for key in $KEYS; do
  sleep 0.7
  xdotool key "$key"
done
sleep 2
kill -0 "$APP_PID" 2>/dev/null || { echo "the player ended"; cat "$WORK/advrun.out"; exit 2; }

# CPU time in nanoseconds, summed over the threads (scheduler statistics,
# exact; clock ticks where the kernel keeps none).
cpu_ns() {
  local pid=$1 total=0 t v
  if [ -r "/proc/$pid/schedstat" ]; then
    for t in /proc/"$pid"/task/*/schedstat; do
      read -r v _ <"$t" 2>/dev/null && total=$((total + v))
    done
  else
    total=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%d", ($14 + $15) * 1e9 / hz }' "/proc/$pid/stat")
  fi
  echo "$total"
}
if [ $MOVING = 1 ]; then
  # One xdotool for the whole period: a circle over the window, 60 moves a second.
  mapfile -t moves < <(awk -v n="$((SECONDS_TO_MEASURE * 60 + 120))" -v s="$SCALE" -v w="$WID" 'BEGIN {
    for (i = 0; i < n; ++i) {
      a = i * 0.05
      printf "mousemove\n--window\n%s\n%d\n%d\nsleep\n0.0167\n", w,
        s * (320 + 200 * cos(a)), s * (240 + 150 * sin(a))
    }
  }')
  xdotool "${moves[@]}" 2>/dev/null &
  MOVER_PID=$!
  sleep 1
fi
app0=$(cpu_ns "$APP_PID")
x0=$(cpu_ns "$XVFB_PID")
t0=$(date +%s.%N)
sleep "$SECONDS_TO_MEASURE"
app1=$(cpu_ns "$APP_PID")
x1=$(cpu_ns "$XVFB_PID")
t1=$(date +%s.%N)
kill -0 "$APP_PID" 2>/dev/null || { echo "the player ended while measured"; exit 2; }

awk -v moving="$MOVING" -v a="$((app1 - app0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" 'BEGIN {
  wall = t1 - t0
  app = 100 * a / 1e9 / wall
  xs = 100 * x / 1e9 / wall
  printf "%s player: %.2f%% of one core over %.1f s (X server: %.2f%%)\n",
    moving ? "pointer-moving" : "idle", app, wall, xs
  exit (app < (moving ? 2.0 : 1.0)) ? 0 : 1
}'
