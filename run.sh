#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on FILE (or on the bundled sample cache).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/deps.sh scripts/packages.txt
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUCID_TESTS=OFF
cmake --build "$build"
if (($# == 0)); then
  set -- "$PWD/$build/sample/thumbcache_idx.db"
fi
exec "$build/pellucid" "$@"
