#!/usr/bin/env bash
# Installs what is missing, checks the code's layout, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the fuzz targets briefly and every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# The fuzz step installs its own packages (bench/fuzz_deps.sh): nothing else needs them.
scripts/deps.sh scripts/packages.txt scripts/packages-test.txt
# The layout is checked before anything is built, so a change that leaves it behind fails at once.
scripts/format.sh --check
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLUCID_SANITIZE=ON -DPELLUCID_TESTS=ON
cmake --build "$build"
# The fuzz targets are built apart (clang, libFuzzer) and each runs a few seconds over its starting corpus, so
# that one that no longer builds or fails at once fails here; bench/fuzz.sh runs them for longer.
for target in walks display compound_file; do
  PELLUCID_FUZZ_SMOKE=1 bench/fuzz.sh 5 "$target"
done
export QT_QPA_PLATFORM=offscreen
# Leaks are reported; tests/lsan.supp names the few that libraries keep by design.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
