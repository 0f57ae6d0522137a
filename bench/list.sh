#!/usr/bin/env bash
# Times the engine's listing of a synthetic Windows 10 index of 100,000 entries with its 14 cache
# files and prints entries per second; then lists one of 1,000,000 entries, written by a process of its
# own, and prints the listing's peak memory beside its goal.
# Usage: bench/list.sh [ENTRIES] [RUNS] [LARGE_ENTRIES]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
"$root/scripts/deps.sh"
build="$root/build-bench-walks"
cmake -S "$here/standalone" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target list_bench
"$build/list_bench" "${1:-100000}" "${2:-5}"

large="${3:-1000000}"
work="$(mktemp -d "${TMPDIR:-/tmp}/list-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo
"$build/list_bench" "$large" 1 "$work"
"$build/list_bench" "$large" 3 "$work"
