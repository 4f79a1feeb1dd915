#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the performance table with today's numbers: each figure beside its
# reference measured in the same run (the machine may be busy, so the ratio
# is the figure to trust), the median of five runs.
#
#   scripts/bench-report.sh [--build DIR] [--no-window] [--no-replay] [--steps N]
#
# Needs a build with the benchmarks (Google Benchmark installed) in DIR
# (default build/), and builds adv_bench, advrun and advtool there first.
# --no-window skips the rows measured in a window under Xvfb, --no-replay
# the long replays. Replay speeds are given per second of CPU time (the
# process's user and system time), which a busy machine does not change
# much, and by the clock.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build
WINDOW=1
REPLAY=1
STEPS=100000
RUNS=5
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD=$(realpath "$2"); shift 2 ;;
    --no-window) WINDOW=0; shift ;;
    --no-replay) REPLAY=0; shift ;;
    --steps) STEPS=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "unknown argument: $1"; exit 2 ;;
  esac
done
command -v jq >/dev/null || { echo "needs jq"; exit 2; }
nice -n 10 cmake --build "$BUILD" -j2 --target adv_bench advrun advtool >/dev/null ||
  { echo "the build failed"; exit 2; }
BENCH=$BUILD/bench/adv_bench
[ -x "$BENCH" ] || { echo "no $BENCH (is Google Benchmark installed?)"; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/advrun-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# --- Benchmarks: medians of five repetitions. ---------------------------
(cd "$WORK" && "$BENCH" --benchmark_repetitions=$RUNS --benchmark_report_aggregates_only=true \
  --benchmark_format=json \
  --benchmark_filter='BM_PaintFullScreenPicture|BM_ComposeRgb|BM_HighlightButton|BM_StrokedTextLine|BM_TextLookup|BM_GameTenTurns|BM_ScrollSelectToTheEnd' \
  >"$WORK/bench.json" 2>"$WORK/bench.err") || { cat "$WORK/bench.err"; exit 2; }
median() {  # NAME FIELD
  jq -r --arg n "$1" --arg f "$2" \
    '.benchmarks[] | select((.run_name | split("/")[0]) == $n and .aggregate_name == "median")
     | .[$f] // empty' "$WORK/bench.json" | head -n 1
}
fmt() { awk -v v="$1" -v d="${2:-1}" 'BEGIN { if (v == "") print "?"; else printf "%.*f", d, v }'; }

# --- Replays of long scripts: speed and peak memory. --------------------
"$BUILD/apps/advtool" build "$ROOT/worlds/demo" "$WORK/demo" >/dev/null ||
  { echo "advtool could not build the demo world"; exit 2; }
# Heavy: cycles of moves (each paints a room picture and a score of texts),
# looks and a verb list opened and left, after the start.
script() {  # STEPS FIRST_STEPS CYCLE
  awk -v steps="$1" -v first="$2" -v cycle_text="$3" 'BEGIN {
    n = split(first, start, "|"); for (i = 1; i <= n; ++i) print start[i]
    n = split(cycle_text, cycle, "|")
    for (i = 0; i < steps; ++i) print cycle[i % n + 1]
  }'
}
HEAVY="button north|look|key space|choose examine|button west|look|button east|button south"
# Light: the same kinds of steps on the shingle path, the moves refused
# (nothing repainted but the texts).
LIGHT="button southwest|look|key space|choose examine|button northwest|look|button southeast|look"
script "$STEPS" "key enter|key enter|key enter" "$HEAVY" >"$WORK/heavy.replay"
script 20000 "key enter|key enter|key enter" "$HEAVY" >"$WORK/heavy20k.replay"
script "$STEPS" "key enter|key enter|key enter|button north" "$LIGHT" >"$WORK/light.replay"
# Runs a script RUNS times: "steps/s by wall time, steps/s by CPU time, peak KB" a line.
replay_runs() {  # SCRIPT STEPS
  local i secs user sys kb
  for i in $(seq $((RUNS * REPLAY))); do
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/time" "$BUILD/apps/advrun" --replay "$1" \
      --transcript "$WORK/long.transcript" "$WORK/demo" >/dev/null 2>"$WORK/replay.err"
    if ! grep -q '^waiting for input' "$WORK/long.transcript"; then
      echo "the replay of $1 did not run to its end:" >&2; tail -n 3 "$WORK/long.transcript" >&2
      exit 2
    fi
    read -r secs user sys kb <"$WORK/time"
    awk -v s="$secs" -v c="$(awk -v u="$user" -v y="$sys" 'BEGIN { print u + y }')" -v n="$2" \
      -v k="$kb" 'BEGIN { printf "%.0f %.0f %d\n", n / s, (c > 0 ? n / c : 0), k }'
  done
}
med() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
heavy_rate="(skipped)"; heavy_cpu_rate="(skipped)"; light_rate="(skipped)"; light_cpu_rate="(skipped)"
rss_mb="(skipped)"; rss20_mb="(skipped)"
if [ $REPLAY = 1 ]; then
  replay_runs "$WORK/heavy.replay" "$STEPS" >"$WORK/heavy.runs" || exit 2
  replay_runs "$WORK/heavy20k.replay" 20000 >"$WORK/heavy20k.runs" || exit 2
  replay_runs "$WORK/light.replay" "$STEPS" >"$WORK/light.runs" || exit 2
  heavy_rate=$(awk '{ print $1 }' "$WORK/heavy.runs" | med)
  heavy_cpu_rate=$(awk '{ print $2 }' "$WORK/heavy.runs" | med)
  light_rate=$(awk '{ print $1 }' "$WORK/light.runs" | med)
  light_cpu_rate=$(awk '{ print $2 }' "$WORK/light.runs" | med)
  rss_mb=$(awk '{ print $3 }' "$WORK/heavy.runs" | med | awk '{ printf "%.1f", $1 / 1024 }')
  rss20_mb=$(awk '{ print $3 }' "$WORK/heavy20k.runs" | med | awk '{ printf "%.1f", $1 / 1024 }')
fi

# --- In a window under Xvfb. ---------------------------------------------
idle="(skipped)"; move1="(skipped)"; move2="(skipped)"
if [ $WINDOW = 1 ]; then
  shares() {  # ARGS...: "player% (X server x%)" of the median run of five
    local out=() i
    for i in $(seq $RUNS); do
      out+=("$("$ROOT/scripts/measure-idle.sh" --advrun "$BUILD/apps/advrun" --seconds 5 "$@" "$WORK/demo" |
        sed -n 's/.*: \([0-9.]*\)% of one core.*(X server: \([0-9.]*\)%).*/\1 \2/p')")
    done
    printf '%s\n' "${out[@]}" | sort -n | sed -n "$(((RUNS + 1) / 2))p" |
      awk 'NF == 2 { printf "%.2f%% (X server %.2f%%)", $1, $2 } NF != 2 { print "?" }'
  }
  idle=$(shares)
  move1=$(shares --moving --scale 1)
  move2=$(shares --moving --scale 2)
fi

paint_x=$(fmt "$(median BM_PaintFullScreenPicture x_ref)")
paint_mpx=$(fmt "$(awk -v t="$(median BM_PaintFullScreenPicture real_time)" 'BEGIN { if (t > 0) print 307200 / t }')" 0)
compose_x=$(fmt "$(median BM_ComposeRgbFullFrame x_ref)")
compose_alloc=$(fmt "$(median BM_ComposeRgbFullFrame allocs/frame)" 0)
hl_x=$(fmt "$(median BM_HighlightButton x_ref)")
hl_us=$(fmt "$(median BM_HighlightButton real_time)" 2)
text_x=$(fmt "$(median BM_StrokedTextLine x_ref)")
text_us=$(fmt "$(median BM_StrokedTextLine real_time)" 2)
look_x=$(fmt "$(median BM_TextLookupOpenResource x_ref)")
read_x=$(fmt "$(median BM_TextLookupReadingTheFile x_ref)")
turns_x=$(fmt "$(median BM_GameTenTurns x_ref)")
turns_ms=$(fmt "$(median BM_GameTenTurns real_time)" 2)
scroll_x=$(fmt "$(median BM_ScrollSelectToTheEnd x_ref)")
scroll_ms=$(fmt "$(median BM_ScrollSelectToTheEnd real_time)" 2)

cat <<TABLE
| What | Today | Goal |
|---|---|---|
| Paint a full-screen 640×480 \`.ybl\` from its file | $paint_mpx Mpx/s, ${paint_x}× a memcpy of its 307,200 pixels | within 8× of that memcpy |
| Index framebuffer → 32-bit RGB with the cursor, whole frame changed | ${compose_x}× a memcpy of the 1.2 MB output; $compose_alloc allocations a frame | within 2×, no allocation per frame |
| The player while the pointer moves (60 moves/s, Xvfb), 1× | $move1 | under 2% of a core |
| The player while the pointer moves (60 moves/s, Xvfb), 2× | $move2 | under 2% of a core |
| Button flash (\`HIGHLIGHT\` of 100×24, on and off) | $hl_us µs, ${hl_x}× a memcpy of the same pixels | in place |
| Stroked text (a 56-character line, Small font size 4) | $text_us µs, ${text_x}× a memcpy of its box | clipped per stroke |
| Headless replay, heavy script: peak RSS at 20,000 / $STEPS steps | $rss20_mb MB / $rss_mb MB | under 20 MB, flat |
| Replay speed, heavy script (moves paint a room picture and ~20 texts) | $heavy_cpu_rate steps per CPU second ($heavy_rate by the clock) | ≥ 15,000 steps/s |
| Replay speed, light script (moves refused, looks, verb lists opened and left) | $light_cpu_rate steps per CPU second ($light_rate by the clock) | ≥ 15,000 steps/s |
| Idle in a window | $idle | under 0.5% |
| Text lookup on the open resource / reading the file | ${look_x}× / ${read_x}× a raw scan for the header | |
| Ten turns of the game from the start (13 steps) | $turns_ms ms, ${turns_x}× a memcpy of the whole screen a step | |
| The scrolling list held down to its 120th entry (102 redraws) | $scroll_ms ms, ${scroll_x}× a memcpy of its box a redraw | |
TABLE
