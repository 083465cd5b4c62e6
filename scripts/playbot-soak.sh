#!/usr/bin/env bash
# Runs the random player of tools/playbot over many seeds for about SECONDS (default 600), four
# at a time, in the sanitizer build, and prints one line per seed and the totals. Exit 1 when
# any run reported a violation or a sanitizer error.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
frames=${PLAYBOT_SOAK_FRAMES:-200000}
parallel=${PLAYBOT_SOAK_JOBS:-4}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORBALUNE_SANITIZE=ON -DCORBALUNE_TESTS=ON >/dev/null
cmake --build build --target playbot content_data >/dev/null
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unset DISPLAY
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
deadline=$((SECONDS + seconds))
seed=${PLAYBOT_SOAK_FIRST_SEED:-1000}
failed=0
runs=0
# One run per seed; a new one starts while time is left and fewer than $parallel run.
declare -A running=()
finish() {
    local s=$1 status=0
    wait "${running[$s]}" || status=$?
    unset "running[$s]"
    runs=$((runs + 1))
    local summary
    summary=$(tail -n 1 "$logs/$s.out" 2>/dev/null || true)
    if [ "$status" -ne 0 ] || grep -q "ERROR: \|runtime error" "$logs/$s.err"; then
        failed=$((failed + 1))
        echo "seed $s FAILED (status $status): $summary"
        grep "^violation" "$logs/$s.out" | head -5 || true
        grep -m 3 "ERROR: \|runtime error" "$logs/$s.err" || true
    else
        echo "seed $s: $summary"
    fi
}
while :; do
    while [ "${#running[@]}" -lt "$parallel" ] && [ "$SECONDS" -lt "$deadline" ]; do
        (cd build && exec ./bin/playbot --seed "$seed" --frames "$frames") >"$logs/$seed.out" 2>"$logs/$seed.err" &
        running[$seed]=$!
        seed=$((seed + 1))
    done
    [ "${#running[@]}" -eq 0 ] && break
    # The oldest run first: they all take about the same time.
    oldest=$(printf '%s\n' "${!running[@]}" | sort -n | head -n 1)
    finish "$oldest"
done
echo "soak: $runs runs of $frames frames, $failed failed, in ${SECONDS} s"
[ "$failed" -eq 0 ]
