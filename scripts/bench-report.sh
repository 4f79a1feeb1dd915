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
# the long replay.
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
  --benchmark_filter='BM_PaintFullScreenPicture|BM_ComposeRgb|BM_HighlightButton|BM_StrokedTextLine|BM_TextLookup' \
  >"$WORK/bench.json" 2>"$WORK/bench.err") || { cat "$WORK/bench.err"; exit 2; }
median() {  # NAME FIELD
  jq -r --arg n "$1" --arg f "$2" \
    '.benchmarks[] | select((.run_name | split("/")[0]) == $n and .aggregate_name == "median")
     | .[$f] // empty' "$WORK/bench.json" | head -n 1
}
fmt() { awk -v v="$1" -v d="${2:-1}" 'BEGIN { if (v == "") print "?"; else printf "%.*f", d, v }'; }

# --- Replay of a long script: speed and peak memory. ---------------------
"$BUILD/apps/advtool" build "$ROOT/worlds/demo" "$WORK/demo" >/dev/null ||
  { echo "advtool could not build the demo world"; exit 2; }
# Cycles of moves, looks and a verb list opened and left, after the start.
awk -v steps="$STEPS" 'BEGIN {
  print "key enter"; print "key enter"; print "key enter"
  n = split("button north|look|key space|choose examine|button west|look|button east|button south", cycle, "|")
  for (i = 0; i < steps; ++i) print cycle[i % n + 1]
}' >"$WORK/long.replay"
replay_rates=()
replay_rss=()
for _ in $(seq $((RUNS * REPLAY))); do
  /usr/bin/time -f "%e %M" -o "$WORK/time" "$BUILD/apps/advrun" --replay "$WORK/long.replay" \
    --transcript "$WORK/long.transcript" "$WORK/demo" >/dev/null 2>"$WORK/replay.err"
  read -r secs kb <"$WORK/time"
  replay_rates+=("$(awk -v s="$secs" -v n="$STEPS" 'BEGIN { printf "%.0f", n / s }')")
  replay_rss+=("$kb")
done
if [ $REPLAY = 1 ] && ! grep -q '^waiting for input' "$WORK/long.transcript"; then
  echo "the long replay did not run to its end:"; tail -n 3 "$WORK/long.transcript"; exit 2
fi
med() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
rate="(skipped)"; rss_mb="(skipped)"
if [ $REPLAY = 1 ]; then
  rate=$(med "${replay_rates[@]}")
  rss_mb=$(awk -v k="$(med "${replay_rss[@]}")" 'BEGIN { printf "%.1f", k / 1024 }')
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

cat <<TABLE
| What | Today | Goal |
|---|---|---|
| Paint a full-screen 640×480 \`.ybl\` from its file | $paint_mpx Mpx/s, ${paint_x}× a memcpy of its 307,200 pixels | within 8× of that memcpy |
| Index framebuffer → 32-bit RGB with the cursor, whole frame changed | ${compose_x}× a memcpy of the 1.2 MB output; $compose_alloc allocations a frame | within 2×, no allocation per frame |
| The player while the pointer moves (60 moves/s, Xvfb), 1× | $move1 | under 2% of a core |
| The player while the pointer moves (60 moves/s, Xvfb), 2× | $move2 | under 2% of a core |
| Button flash (\`HIGHLIGHT\` of 100×24, on and off) | $hl_us µs, ${hl_x}× a memcpy of the same pixels | in place |
| Stroked text (a 56-character line, Small font size 4) | $text_us µs, ${text_x}× a memcpy of its box | clipped per stroke |
| Headless replay of $STEPS steps: peak RSS | $rss_mb MB | under 20 MB |
| Replay speed | $rate steps/s | ≥ 15,000 steps/s |
| Idle in a window | $idle | under 0.5% |
| Text lookup on the open resource / reading the file | ${look_x}× / ${read_x}× a raw scan for the header | |
TABLE
