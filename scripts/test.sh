#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
root=$(pwd)
jobs=$(nproc)

# ---- Fuzzing --------------------------------------------------------------------------------
# First, so that ctest's summary closes the output. Every target replays its seed inputs and the
# inputs that once failed, then runs a fixed number of inputs from a fixed seed on a scratch copy
# of them, so that the outcome depends on the code alone. Long random runs: scripts/fuzz.sh.
# Inputs of the fixed run, about a minute and a half of one core per target (a level played per
# input is slow, a file read is fast); CORBALUNE_FUZZ_RUNS sets one count for all.
fuzz_runs_of() {
    if [ -n "${CORBALUNE_FUZZ_RUNS:-}" ]; then
        echo "$CORBALUNE_FUZZ_RUNS"
        return
    fi
    case $1 in
        game_field) echo 40000 ;;
        game_progress | game_social) echo 100000 ;;
        *) echo 200000 ;;
    esac
}
# Writes build/fuzz/NAME.passed when the target passes.
fuzz_fixed() {
    local name=$1 bin=build/fuzz/bin/fuzz_$1 log=build/fuzz/$1.log scratch=build/fuzz/fixed/$1
    mapfile -t kept < <(kept_input_dirs "$name")
    rm -rf "$scratch" "build/fuzz/$name.passed"
    mkdir -p "$scratch"
    {
        if [ ${#kept[@]} -gt 0 ]; then
            find "${kept[@]}" -type f -print0 | sort -z | xargs -0 -r "$bin" -timeout=60 || return 1
        fi
        run_reproducibly "$bin" -seed=1 -runs="$(fuzz_runs_of "$name")" -use_cmp=0 -reload=0 -timeout=60 \
            -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch" "${kept[@]}" || return 1
    } >"$log" 2>&1
    touch "build/fuzz/$name.passed"
}
if [ -f fuzz/CMakeLists.txt ]; then
    . scripts/fuzz-common.sh
    build_fuzz_targets
    for name in $(fuzz_target_names); do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
        fuzz_fixed "$name" &
    done
    wait
    fuzz_failed=()
    for name in $(fuzz_target_names); do
        if [ -e "build/fuzz/$name.passed" ]; then
            echo "fuzz_$name: kept inputs and $(fuzz_runs_of "$name") fixed runs pass"
        else
            fuzz_failed+=("$name")
            tail -40 "build/fuzz/$name.log"
        fi
    done
    if [ ${#fuzz_failed[@]} -gt 0 ]; then
        echo "fuzz targets failed: ${fuzz_failed[*]} (logs in build/fuzz/NAME.log)"
        exit 1
    fi
fi

# ---- Audio under ThreadSanitizer -------------------------------------------------------------
# The mixer is driven from the game's thread while the device's thread renders: only the audio
# tests, in a build of their own.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORBALUNE_TSAN=ON -DCORBALUNE_TESTS=ON >/dev/null
cmake --build build/tsan --target test_engine_audio
(cd build/tsan && SDL_AUDIODRIVER=dummy TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ./tests/test_engine_audio >tsan-audio.log 2>&1) || { tail -60 build/tsan/tsan-audio.log; exit 1; }
echo "audio tests pass under ThreadSanitizer"

# ---- Tests under AddressSanitizer and UndefinedBehaviorSanitizer ---------------------------
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORBALUNE_SANITIZE=ON -DCORBALUNE_TESTS=ON
cmake --build build
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unset DISPLAY
cd build

# Whole-game runs: tools/playbot plays the real game headless, every scenario of tests/play
# and a few fixed seeds of the random player (the ctest entries labelled "playbot").
echo "playbot: scenarios and seeds"
ctest --output-on-failure -j "$jobs" --timeout 300 -L playbot

# Every other test.
ctest --output-on-failure -j "$jobs" --timeout 300 -LE playbot
