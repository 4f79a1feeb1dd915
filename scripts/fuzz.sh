#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (in build-fuzz) and runs each one
# in turn for SECONDS (default 60) on a copy of its seed corpus in
# fuzz/corpus/<target>, with a fixed seed. Fails when any target finds a
# crash, a hang, a leak or runaway memory; what it found is kept in
# build-fuzz/findings/. Prints the executions and coverage of each target.
#
#   scripts/fuzz.sh [SECONDS]          FUZZ_TARGETS="fuzz_ybl ..." to run fewer
#   JOBS=N scripts/fuzz.sh             parallel build jobs (default 2)
set -euo pipefail
seconds="${1:-60}"
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$src/build-fuzz}"
jobs="${JOBS:-2}"
targets=(${FUZZ_TARGETS:-fuzz_records fuzz_text_resource fuzz_ybl fuzz_saved_game fuzz_replay_script fuzz_game})

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DADV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
cmake --build "$build" --target adv_fuzzers -j"$jobs" >/dev/null

# Everything a run makes (grown corpus, the targets' temporary files) lives
# here and goes when the script ends, however it ends.
work="$(mktemp -d "${TMPDIR:-/tmp}/adv-fuzz-run.XXXXXX")"
trap 'rm -rf "$work"' EXIT

status=0
for t in "${targets[@]}"; do
  dir="$work/$t"
  mkdir -p "$dir/corpus" "$dir/tmp"
  if [ -d "$src/fuzz/corpus/$t" ]; then cp -R "$src/fuzz/corpus/$t/." "$dir/corpus/"; fi
  args=(-seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$dir/")
  if [ -f "$src/fuzz/$t.dict" ]; then args+=(-dict="$src/fuzz/$t.dict"); fi
  # Room for strips of a useful size.
  if [ "$t" = fuzz_ybl ]; then args+=(-max_len=70000); fi
  if TMPDIR="$dir/tmp" "$build/fuzz/$t" "${args[@]}" "$dir/corpus" >"$dir/log" 2>&1; then
    result=ok
  else
    result=FOUND
    status=1
    mkdir -p "$build/findings"
    for f in "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-* "$dir"/slow-unit-*; do
      if [ -e "$f" ]; then cp "$f" "$build/findings/$t-$(basename "$f")"; fi
    done
    tail -n 40 "$dir/log" >&2
  fi
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)"
  cov="$(grep -o 'cov: [0-9]*' "$dir/log" | tail -n 1 | cut -d' ' -f2)"
  ft="$(grep -o 'ft: [0-9]*' "$dir/log" | tail -n 1 | cut -d' ' -f2)"
  corp="$(ls "$dir/corpus" | wc -l)"
  printf '%-20s %-5s %4ss  execs %-10s cov %-6s ft %-6s corpus %s\n' \
    "$t" "$result" "$seconds" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corp"
done
if [ "$status" -ne 0 ]; then echo "fuzz: findings kept in $build/findings" >&2; fi
exit "$status"
