# SPDX-License-Identifier: GPL-3.0-or-later
# Shared pieces of the window tests: a private Xvfb server, bounded waits and
# cleanup. Sourced by the test scripts; every wait has a deadline so a hang
# fails the test instead of stalling the run.

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: Xvfb or xdotool missing (scripts/deps.sh installs them)"
  exit 77
fi

# Under the sanitizers: SDL loads system libraries (X11 extensions, D-Bus)
# at run time and unloads them when it quits, and what they keep can then be
# told from nothing else; so leak checking is off for the programs these
# tests start (address and undefined-behaviour checks stay on).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/advrun-xvfb.XXXXXX")
XVFB_PID=""
APP_PID=""

cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null
    sleep 0.2
    kill -9 "$APP_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  if [ -n "${KEEP_WORK:-}" ]; then
    echo "work folder kept: $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$WORK"/*.out "$WORK"/*.err; do
    [ -s "$f" ] && { echo "--- $f"; tail -n 40 "$f"; }
  done
  exit 1
}

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# Starts Xvfb on a free display (the server picks it) and exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$WORK/display" \
    2>"$WORK/xvfb.err" &
  XVFB_PID=$!
  wait_until 20 test -s "$WORK/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$WORK/display")"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
  export SDL_AUDIODRIVER=dummy
}

# find_window: prints the id of the visible player window, titled
# "advrun — WORLD" (and "— F1: help" with the comforts on).
find_window() {
  local wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^advrun( |$)' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || return 1
  echo "$wid"
}

# has_line FILE LINE: FILE holds exactly that line.
has_line() { grep -qxF -- "$2" "$1"; }

# The app's exit status, waited for at most SECONDS.
wait_exit() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$APP_PID" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && return 124
    sleep 0.05
  done
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  return "$status"
}
