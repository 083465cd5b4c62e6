#!/usr/bin/env bash
# Builds the game optimised in build-release/ and prints one line per figure: frames a second and
# processor use on the map after the title screen and in the first level (private Xvfb, 1024 x 768
# window, fixed duration), resident memory in that level, launch to first picture (median of 10),
# exit after a close request, levelsim moves a second on level0106, and the desc and string-table
# readers on 100,000 lines.
# Figures only: nothing here passes or fails on a time. The machine's load moves them; run it on a
# quiet machine, or twice. CORBALUNE_NO_FRAME_PACING=1 measures the loop without its pacing.
# Usage: bash scripts/bench.sh [SECONDS_PER_SCENE]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORBALUNE_SANITIZE=OFF -DCORBALUNE_TESTS=OFF >/dev/null
cmake --build "$build" -j4 >/dev/null
if [ -x "$build/bin/gamebench" ]; then
    "$build/bin/gamebench" --seconds "$seconds" --launches 10 "$build"
else
    echo "gamebench: not built (Xlib's headers missing); no window figures"
fi
# levelsim runs on one thread: the figure is the rules engine's own speed.
level="$build/data/level0106.lvl"
summary=$("$build/bin/levelsim" --data "$build/data" --runs 1000 "$level" 2>&1 >/dev/null | tail -1)
echo "levelsim: level0106 --runs 1000: $summary"

# The readers: 100,000 lines of pairs with comments, as a desc document and as a string table.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "key%d = value %d // note %d\n", i, i, i }' >"$work/big.desc"
iconv -f UTF-8 -t UTF-16LE "$work/big.desc" | { printf '\xff\xfe'; cat; } >"$work/big.txt"
for reader in "dump $work/big.desc" "strings $work/big.txt"; do
    start=$(date +%s%N)
    # shellcheck disable=SC2086
    "$build/bin/datatool" $reader >/dev/null
    echo "datatool ${reader%% *}: 100000 lines in $((($(date +%s%N) - start) / 1000000)) ms"
done
