#!/usr/bin/env bash
# Installs what is missing, builds the game optimised and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORBALUNE_SANITIZE=OFF -DCORBALUNE_TESTS=OFF
cmake --build build
cd build && exec ./bin/corbalune
