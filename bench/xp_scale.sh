#!/usr/bin/env bash
# XP databases at scale: synthetic Thumbs.db files of 1,000 and 10,000 entries (written by the test
# builders) are listed, every thumbnail extracted, and the first gallery page filled. Prints the times,
# the cost of one entry and the ratio of the two sizes, each beside its goal; the last line says "goals
# met" (exit 0) or "goals missed: …" (exit 1).
#   bench/xp_scale.sh [SMALL] [LARGE]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
small="${1:-1000}"
large="${2:-10000}"
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
cmake --build "$build" --target make_xp_database xp_scale_bench gallery_bench > /dev/null
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d "${TMPDIR:-/tmp}/xp-scale.XXXXXX")"
trap 'rm -rf "$work"' EXIT

declare -A extract_ms page_ms
for n in "$small" "$large"; do
  mkdir -p "$work/$n"
  "$build/bench/make_xp_database" "$work/$n/Thumbs.db" "$n"
  echo "== $n entries"
  out="$("$build/bench/xp_scale_bench" "$work/$n/Thumbs.db")"
  echo "$out"
  extract_ms[$n]="$(sed -n 's/.* extracted in \([0-9.]*\) ms.*/\1/p' <<<"$out")"
  gallery="$("$build/gallery_bench" --rounds 5 "$work/$n/Thumbs.db")"
  echo "$gallery"
  page_ms[$n]="$(sed -n 's/^ *page 1 filled  *\([0-9.]*\) ms mean.*/\1/p' <<<"$gallery")"
done

ratio=$(echo "${extract_ms[$large]} / ${extract_ms[$small]}" | bc -l)
allowed=$(echo "12 * $large / $small / 10" | bc -l)
printf '\nextract all: %s entries %.1f ms (%.3f ms an entry), %s entries %.1f ms (%.3f ms an entry)\n' \
  "$small" "${extract_ms[$small]}" "$(echo "${extract_ms[$small]} / $small" | bc -l)" \
  "$large" "${extract_ms[$large]}" "$(echo "${extract_ms[$large]} / $large" | bc -l)"
printf 'ratio %s / %s entries: %.1f   (goal: at most %.0f)\n' "$large" "$small" "$ratio" "$allowed"
printf 'gallery page 1 of %s entries: %.2f ms   (goal: under 30 ms); of %s entries: %.2f ms\n' \
  "$large" "${page_ms[$large]}" "$small" "${page_ms[$small]}"
missed=()
(( $(echo "$ratio > $allowed" | bc -l) )) && missed+=("extraction ratio")
(( $(echo "${page_ms[$large]} >= 30" | bc -l) )) && missed+=("gallery page")
source bench/goals.sh
end_with_goals " " "${missed[@]}"
