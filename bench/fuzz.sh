#!/usr/bin/env bash
# Fuzzes the cache-file and index walks (target "walks"), or the showing, detail rows and extraction
# of what they list ("display"), with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: bench/fuzz.sh [SECONDS] [walks|display] (300 seconds of "walks" by default).
# The corpus grows in bench/out/corpus (bench/out/corpus-display); a crash leaves its input in bench/out/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
seconds="${1:-300}"
target="${2:-walks}"
case "$target" in
  walks) corpus_name=corpus; seed_args=() ;;
  display) corpus_name=corpus-display; seed_args=(display) ;;
  *) echo "usage: $0 [SECONDS] [walks|display]" >&2; exit 2 ;;
esac

"$root/scripts/deps.sh"
need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if ((${#need[@]})); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

build="${PELLUCID_FUZZ_BUILD:-$root/build-fuzz}"
out="$here/out"
CC=clang CXX=clang++ cmake -S "$here/standalone" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUCID_FUZZ=ON >/dev/null
cmake --build "$build" --target "fuzz_$target" fuzz_seeds
corpus="$out/$corpus_name"
mkdir -p "$corpus"
"$build/fuzz_seeds" "$corpus" "${seed_args[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen  # the display decodes through Qt's image plugins, without a screen
start=$(date +%s)
status=0
"$build/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$out/" -print_final_stats=1 "$corpus" 2>&1 | tail -n 25 || status=$?
echo "fuzzed for $(( $(date +%s) - start )) s; exit status $status"
exit "$status"
