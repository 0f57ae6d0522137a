#!/usr/bin/env bash
# Fuzzes the compound-file reader and the XP Catalog walk with libFuzzer (clang, ASan, UBSan).
# Usage: bench/fuzz_compound_file.sh [seconds]   (default 600)
# Seeds are the real XP and Vista databases under 80 KB from ../shared/fixtures/real, copied into a
# temporary corpus (never into the repository); without that folder the fuzzer starts from nothing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-600}"

scripts/deps.sh

need=()
command -v clang++ >/dev/null || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed' || need+=(libclang-rt-14-dev)
if ((${#need[@]})); then
  sudo_cmd=(); [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The engine is built by the same standalone tree as the walks' fuzz target, so the two never
# disagree about which sources make up the reader.
build=build-fuzz
CC=clang CXX=clang++ cmake -S bench/standalone -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUCID_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_compound_file

corpus="$work/corpus"
mkdir -p "$corpus"
real=../shared/fixtures/real
[[ -d $real ]] || real=../../shared/fixtures/real
if [[ -d $real ]]; then
  find "$real/xp_thumbs_db" "$real/vista_thumbs_db" -type f -size -80k -exec cp {} "$corpus/" \;
fi
echo "seeds: $(ls "$corpus" | wc -l)"

start=$(date +%s)
status=0
ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  QT_QPA_PLATFORM=offscreen \
  "$build/fuzz_compound_file" "$corpus" -max_total_time="$seconds" -max_len=131072 -rss_limit_mb=4096 \
  -timeout=20 -print_final_stats=1 -artifact_prefix="$build/" 2>&1 | tail -n 40 || status=$?
end=$(date +%s)
echo "ran for $((end - start)) s; exit status $status"
exit "$status"
