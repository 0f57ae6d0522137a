#!/usr/bin/env bash
# Times the locator's disk search beside find(1) with the same masks, in the same run: trees of
# 100,000 and 1,000,000 files (one in ten a cache file), each walked as the search walks and by
# `find -type f -iname …`, five times in turn, the fastest of each compared. Then the search lists
# 16,000 found files in the window (its processor time, the fastest of three). Prints `goals met`
# (exit 0) when the walk costs at most 1.2x find at both sizes and the 16,000 files are listed in under
# 0.5 s, else `goals missed: …` (exit 1).
# Builds its own optimised tree (build-bench-locator), apart from the sanitizer build of the tests.
#   bench/locator.sh [SMALL_FILES] [LARGE_FILES] [FOUND_FILES]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench-locator
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
cmake --build "$build" --target locator_bench > /dev/null
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
bench="$build/locator_bench"
work="$(mktemp -d "${TMPDIR:-/tmp}/locator-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "load:$(uptime | sed 's/.*load average//')"

now() { date +%s%N; }
find_seconds() {
  local start end
  start=$(now)
  find "$1" -type f \( -iname thumbs.db -o -iname ehthumbs.db -o -iname 'thumbcache_*.db' -o -iname 'iconcache_*.db' \) > /dev/null
  end=$(now)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }'
}
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

missed=()
for files in "${1:-100000}" "${2:-1000000}"; do
  tree="$work/tree$files"
  "$bench" make "$tree" "$files"
  find_best="" walk_best="" found=""
  find_seconds "$tree" > /dev/null # both start from a warm cache
  for run in 1 2 3 4 5; do
    find_best=$(smaller "$(find_seconds "$tree")" "$find_best")
    line="$("$bench" walk "$tree" 1)"
    walk_best=$(smaller "$(sed -n 's/.*walk_s=\([0-9.]*\).*/\1/p' <<<"$line")" "$walk_best")
    found="$(sed -n 's/.*found=\([0-9]*\).*/\1/p' <<<"$line")"
  done
  ratio=$(awk -v w="$walk_best" -v f="$find_best" 'BEGIN { printf "%.2f", w / f }')
  echo "$files files, $found found: walk ${walk_best} s, find ${find_best} s, ratio ${ratio} (goal <= 1.2)"
  awk -v r="$ratio" 'BEGIN { exit !(r <= 1.2) }' || missed+=("walk ${ratio}x find at $files files")
  echo "  whole search in the window: $("$bench" search "$tree")"
  rm -rf "$tree"
done

listed="${3:-16000}"
"$bench" found "$work/found" "$listed"
best=""
for run in 1 2 3; do
  line="$("$bench" search "$work/found")"
  best=$(smaller "$(sed -n 's/.*cpu_s=\([0-9.]*\).*/\1/p' <<<"$line")" "$best")
  echo "  $line"
done
# Processor time: the machine may be shared, and the walk's own figures are compared in the same run.
echo "$listed found files searched and listed: ${best} s of processor time (goal < 0.5 s)"
awk -v s="$best" 'BEGIN { exit !(s < 0.5) }' || missed+=("listing ${best} s")
source bench/goals.sh
end_with_goals "; " "${missed[@]}"
