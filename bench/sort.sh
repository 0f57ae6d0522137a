#!/usr/bin/env bash
# Times the sort box on a list of 1,000,000 items: every sort key, both directions, each beside its goal.
#   bench/sort.sh [ITEMS] [ROUNDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
cmake --build "$build" --target sort_bench > /dev/null
QT_QPA_PLATFORM=offscreen "$build/sort_bench" "${1:-1000000}" "${2:-3}"
