#!/usr/bin/env bash
# Carving benchmark: a 1 GiB file of noise with 1,000 JFIF JPEGs at random offsets (some across the
# carver's block boundaries) and about 1,100 JFIF identifiers that start no image (in the noise, across
# boundaries, inside images' scans) is carved by the engine and by foremost; prints both times, both
# counts and the ratio, and checks that the engine found exactly the images that were put in and passed
# over exactly the identifiers that start none; the last line says "goals met" (exit 0) or "goals
# missed: …" (exit 1).
#
#   bench/carve.sh [SIZE_BYTES] [COUNT]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
size="${1:-1073741824}"
count="${2:-1000}"

"$root/scripts/deps.sh" "$root/scripts/packages.txt" "$root/bench/packages.txt"

build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_TESTS=OFF >/dev/null
cmake --build "$build" --target make_carve_input carve_bench memchr_scan >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/carve-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

"$build/bench/make_carve_input" "$work/input.bin" "$work/placed.txt" "$size" "$count" | tee "$work/input.out"
planted_false=$(sed -n 's/.*false identifiers: \([0-9]*\)$/\1/p' "$work/input.out")
cat "$work/input.bin" >/dev/null # into the page cache, for both carvers alike

now() { date +%s.%N; }

start=$(now)
"$build/bench/carve_bench" "$work/input.bin" "$work/engine.txt" 1 2>"$work/engine.log" | tee "$work/engine.out"
engine_seconds=$(echo "$(now) - $start" | bc -l)
cat "$work/engine.log"
passed_over=$(sed -n 's/^log [0-9]*: JFIF identifiers passed over.*: \([0-9]*\)$/\1/p' "$work/engine.log")
passed_over="${passed_over:-0}"
echo "engine, three more runs from the page cache:"
"$build/bench/carve_bench" "$work/input.bin" /dev/null 3
engine_count=$(wc -l <"$work/engine.txt")
if cmp -s "$work/placed.txt" "$work/engine.txt"; then
  same="yes"
else
  same="NO"
fi

start=$(now)
foremost -Q -t jpg -i "$work/input.bin" -o "$work/foremost" >/dev/null
foremost_seconds=$(echo "$(now) - $start" | bc -l)
foremost_count=$(find "$work/foremost" -name '*.jpg' | wc -l)

gib=$(echo "$size / 1073741824" | bc -l)
printf '\n%-10s %10s %8s %10s\n' "carver" "seconds" "images" "GiB/s"
printf '%-10s %10.3f %8d %10.2f\n' "engine" "$engine_seconds" "$engine_count" "$(echo "$gib / $engine_seconds" | bc -l)"
printf '%-10s %10.3f %8d %10.2f\n' "foremost" "$foremost_seconds" "$foremost_count" "$(echo "$gib / $foremost_seconds" | bc -l)"
printf 'images placed: %d; engine found exactly those offsets: %s\n' "$(wc -l <"$work/placed.txt")" "$same"
printf 'foremost / engine time: %.1f\n' "$(echo "$foremost_seconds / $engine_seconds" | bc -l)"

# --- The floor and the ends ------------------------------------------------------------------------
# A plain memchr scan of the same file for the same identifier, timed as the carvers are: the engine
# must stay within 1.5 times of it and at least 4 times faster than foremost. Every placed image must
# be carved up to its end-of-image marker and no further.
start=$(now)
read -r scan_count _ < <("$build/bench/memchr_scan" "$work/input.bin")
scan_seconds=$(echo "$(now) - $start" | bc -l)
ending=$(sed -n 's/^items ending at their end-of-image marker: \([0-9]*\) of .*/\1/p' "$work/engine.out")
placed=$(wc -l <"$work/placed.txt")
printf '%-10s %10.3f %8d %10.2f\n' "memchr" "$scan_seconds" "$scan_count" "$(echo "$gib / $scan_seconds" | bc -l)"
printf 'engine / memchr time: %.2f (at most 1.5)\n' "$(echo "$engine_seconds / $scan_seconds" | bc -l)"
printf 'carved items ending at their end-of-image marker: %s of %d placed images\n' "$ending" "$placed"
printf 'identifiers passed over: %s of %s that start no image\n' "$passed_over" "$planted_false"
fast=$(echo "$engine_seconds * 4 <= $foremost_seconds && $engine_seconds <= 1.5 * $scan_seconds" | bc -l)
[[ "$fast" == "1" ]] || echo "too slow against foremost or the memchr scan"
[[ "$ending" == "$placed" ]] || echo "not every placed image ends at its end-of-image marker"
[[ "$passed_over" == "$planted_false" ]] || echo "the identifiers passed over are not those that start no image"
floor_missed=()
[[ "$same" == "yes" ]] || floor_missed+=("exactly the placed images found")
[[ "$ending" == "$placed" ]] || floor_missed+=("items ending at their end-of-image marker")
[[ "$passed_over" == "$planted_false" ]] || floor_missed+=("identifiers passed over")
[[ "$fast" == "1" ]] || floor_missed+=("speed against foremost and memchr")
# --- end of the floor and the ends -----------------------------------------------------------------

# --- Dense markers: 1,048,576 image starts (FF D8 FF E0, the length and "JFIF") with no image behind
# them in 100 MiB, one every 100 bytes. Every one of them becomes an item, so this times the records and
# shows what they cost in memory. ---
dense_goal_mib=200
printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00' >"$work/dense.bin"
head -c 89 /dev/zero >>"$work/dense.bin"
for _ in $(seq 20); do cat "$work/dense.bin" "$work/dense.bin" >"$work/dense2.bin"; mv "$work/dense2.bin" "$work/dense.bin"; done
echo
echo "dense markers (100 MiB, one identifier every 100 bytes):"
dense="$("$build/bench/carve_bench" "$work/dense.bin" /dev/null 1 2>"$work/dense.log" || true)"
echo "$dense"
sed -n '1,5p' "$work/dense.log"
dense_peak=$(sed -n 's/^peak memory: \([0-9]*\) MiB/\1/p' <<<"$dense")
dense_bytes=$(sed -n 's/^bytes per item: \([0-9]*\) .*/\1/p' <<<"$dense")
item_goal_bytes=150
printf 'dense markers: peak memory %s MiB   (goal: <= %s MiB)\n' "$dense_peak" "$dense_goal_mib"
printf 'dense markers: bytes per carved item %s   (goal: <= %s)\n' "$dense_bytes" "$item_goal_bytes"
missed=("${floor_missed[@]}")
(( dense_peak <= dense_goal_mib )) || missed+=("dense-marker peak memory")
(( dense_bytes <= item_goal_bytes )) || missed+=("bytes per carved item")
source "$root/bench/goals.sh"
end_with_goals ", " "${missed[@]}"
