#!/usr/bin/env bash
# Times the gallery offscreen: a synthetic 10,000-entry list and the real Windows 10 sets when they
# are at hand. Builds its own optimised tree (build-bench), apart from the sanitizer build of the tests.
#   bench/gallery.sh [more files to open ...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
cmake --build "$build" --target gallery_bench > /dev/null
export QT_QPA_PLATFORM=offscreen
bench="$build/gallery_bench"

"$bench" --items 10000 --shot "$build/gallery_synthetic.png"
# The shared real files sit beside the checkout (or beside the folder of work trees).
real="${PELLUCID_REAL_FIXTURES:-}"
for candidate in ../shared/fixtures/real ../../shared/fixtures/real; do
  [[ -z "$real" && -d "$candidate" ]] && real="$candidate"
done
real="${real:-../shared/fixtures/real}/thumbcache_win10"
for file in "$real"/rathbun_vm/thumbcache_idx.db "$real"/me5uts_partial_set/thumbcache_idx.db "$@"; do
  if [[ -f "$file" ]]; then
    "$bench" "$file" --shot "$build/gallery_$(basename "$(dirname "$file")").png"
  fi
done
