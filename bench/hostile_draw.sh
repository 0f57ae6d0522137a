#!/usr/bin/env bash
# Draws a folder of hostile pictures (by default the built-in set: looping MNGs, huge canvas claims,
# a GIF of 10,000 frames, a TIFF of 5,000 pages) the way a gallery cell draws them, and prints the
# slowest draw; fails when one takes 250 ms or more. Builds its own optimised tree (build-bench).
#   bench/hostile_draw.sh [--cache FILE] [FOLDER]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
cmake --build "$build" --target hostile_draw > /dev/null
export QT_QPA_PLATFORM=offscreen
"$build/bench/hostile_draw" "$@"
