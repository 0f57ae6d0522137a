#!/usr/bin/env bash
# Writes the index page for the thumbnails extracted from a real Windows 10 set, opens it in headless
# Chromium and takes a screenshot, for a look by eye. Builds its own optimised tree (build-bench).
#   bench/html_page.sh [CACHE FILE] [COUNT]
# Output: build-bench/html_page/index.html and build-bench/html_page.png
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh scripts/packages.txt bench/packages.txt
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
cmake --build "$build" --target html_page > /dev/null
export QT_QPA_PLATFORM=offscreen

real="${PELLUCID_REAL_FIXTURES:-}"
for candidate in ../shared/fixtures/real ../../shared/fixtures/real; do
  [[ -z "$real" && -d "$candidate" ]] && real="$candidate"
done
file="${1:-${real:-../shared/fixtures/real}/thumbcache_win10/rathbun_vm/thumbcache_idx.db}"
out="$PWD/$build/html_page"
rm -rf "$out"
"$build/bench/html_page" "$file" "$out" ${2:+"$2"}

profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$profile" \
  --screenshot="$PWD/$build/html_page.png" --window-size=1400,900 "file://$out/index.html" 2> /dev/null
echo "$PWD/$build/html_page.png"
