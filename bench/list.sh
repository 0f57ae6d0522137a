#!/usr/bin/env bash
# Times the engine's listing of a synthetic Windows 10 index of 100,000 entries with its 14 cache
# files and prints entries per second. Usage: bench/list.sh [ENTRIES] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
"$root/scripts/deps.sh"
build="$root/build-bench-walks"
cmake -S "$here/standalone" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target list_bench
"$build/list_bench" "${1:-100000}" "${2:-5}"
