#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
root=$(pwd)
jobs=$(nproc)

# Fuzz targets first, each for a bounded time, so that ctest's summary closes the output.
if [ -f fuzz/CMakeLists.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORBALUNE_FUZZ=ON -DCORBALUNE_TESTS=OFF >/dev/null
    cmake --build build/fuzz
    for f in build/fuzz/bin/fuzz_*; do
        [ -x "$f" ] || continue
        name=$(basename "$f")
        echo "fuzzing $name for 20 s"
        mkdir -p "build/fuzz/corpus/$name"
        # Seed inputs and past crashes kept with the sources (fuzz/corpus/<name without fuzz_>,
        # fuzz/regressions/<name without fuzz_>) are read, never written.
        seeds=()
        for kept in fuzz/corpus fuzz/regressions; do
            [ -d "$kept/${name#fuzz_}" ] && seeds+=("$kept/${name#fuzz_}")
        done
        "$f" -max_total_time=20 -print_final_stats=0 "build/fuzz/corpus/$name" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1 \
            || { tail -40 "build/fuzz/$name.log"; exit 1; }
    done
fi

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
