#!/usr/bin/env bash
# Times the engine's listing of a synthetic Windows 10 index of 100,000 entries with its 14 cache
# files and prints entries per second; then lists a Windows 10 and a Vista index of 1,000,000 entries each,
# written by a process of its own, and prints the listing's peak memory and bytes per entry beside their
# goals; the last line sums up both: "goals met" (exit 0) or "goals missed: …" (exit 1).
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
missed=()
for kind in win10 vista; do
  mkdir -p "$work/$kind"
  echo "--- $kind"
  "$build/list_bench" "$large" 1 "$work/$kind" "$kind"
  out="$("$build/list_bench" "$large" 3 "$work/$kind" "$kind")"
  echo "$out"
  missing="$(sed -n 's/^goals missed: //p' <<<"$out")"
  [[ -z "$missing" ]] || missed+=("$kind: $missing")
  grep -q '^goals' <<<"$out" || missed+=("$kind: no figures")
  rm -rf "$work/$kind"
done
source "$here/goals.sh"
end_with_goals "; " "${missed[@]}"
