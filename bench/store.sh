#!/usr/bin/env bash
# Times the report store beside SQLite holding the same rows: for each SIZE (1,000 and 10,000 unless
# given) a synthetic cache of that many distinct thumbnails is added to a new report with the main
# window's add, then the report is opened, sorted by each column both ways, paged and exported to CSV,
# beside SQLite writing the same columns as CSV. Each figure is printed beside its limit, with the load
# of the machine and the peak memory; the last line sums up: "goals met" (exit 0) or
# "goals missed: ..." (exit 1).
#   bench/store.sh [--cap SECONDS] [SIZE ...]
# --cap (300 unless given, 0 for none) stops an add that runs longer, which is a missed goal. A run
# without a size of 10,000 or more, or with one size only, leaves goals unmeasured, also missed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cap=300
if [[ "${1:-}" == "--cap" ]]; then
  cap="$2"
  shift 2
fi
sizes=("$@")
(( ${#sizes[@]} > 0 )) || sizes=(1000 10000)

build="build-bench"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
cmake --build "$build" --target store_bench > /dev/null
export QT_QPA_PLATFORM=offscreen

missed=()
base=()
largest=0
for size in "${sizes[@]}"; do
  echo "--- $size thumbnails; load $(cut -d' ' -f1-3 /proc/loadavg)"
  out="$("$build/bench/store_bench" "$size" --cap "$cap" "${base[@]}")" || true
  echo "$out"
  missing="$(sed -n 's/^goals missed: //p' <<<"$out")"
  [[ -z "$missing" ]] || missed+=("$size: $missing")
  grep -q '^goals' <<<"$out" || missed+=("$size: no figures")
  run="$(sed -n 's/^run ms: //p' <<<"$out")"
  # The first size is the one the others' growth is measured against.
  if [[ "$size" == "${sizes[0]}" ]]; then
    if [[ -n "$run" ]]; then base=(--base "$size:$run"); else missed+=("growth: no complete run of $size"); fi
  fi
  if (( size > largest )); then largest=$size; fi
done
(( largest >= 10000 )) || missed+=("adding 10,000 and its growth: not run")
(( ${#sizes[@]} > 1 )) || missed+=("growth: one size only")
echo "--- load $(cut -d' ' -f1-3 /proc/loadavg)"
source bench/goals.sh
end_with_goals "; " "${missed[@]}"
