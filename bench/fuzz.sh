#!/usr/bin/env bash
# Fuzzes one of the readers with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer:
#   walks          the cache-file and index walks
#   display        the showing, detail rows and extraction of what they list
#   compound_file  the compound-file reader and the XP Catalog walk
# Usage: bench/fuzz.sh [SECONDS] [walks|display|compound_file] [LIBFUZZER FLAGS...]   (300 seconds of "walks" by default)
# The starting corpus is what fuzz_seeds writes, the kept corpus in bench/fuzz_corpus/TARGET and, for the compound
# file, the real XP and Vista databases under 80 KB in ../shared/fixtures/real (read, never copied into the
# repository; so the compound file keeps no corpus, as what grows from them holds their bytes). The kept corpus
# holds only inputs that reach code the seeds do not: bench/out/corpus-TARGET merged into the seeds with
# -merge=1 -use_counters=0, less the seeds. What the run adds grows in bench/out/corpus-TARGET; a crash leaves its input in bench/out/TARGET-*.
# With PELLUCID_FUZZ_SMOKE set, the targets are only built and each is run that many seconds over its starting
# corpus (./test.sh does so, so that a target that no longer builds or crashes at once fails the tests).
# The body is one block, read whole before it runs, so that editing this file during a long run cannot change the run.
{
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
seconds="${1:-300}"
target="${2:-walks}"
smoke="${PELLUCID_FUZZ_SMOKE:-}"
case "$target" in
  walks | display | compound_file) ;;
  *) echo "usage: $0 [SECONDS] [walks|display|compound_file]" >&2; exit 2 ;;
esac

"$here/fuzz_deps.sh"
build="${PELLUCID_FUZZ_BUILD:-$root/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$here/standalone" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUCID_FUZZ=ON >/dev/null
cmake --build "$build" --target "fuzz_$target" fuzz_seeds

if [[ -n $smoke ]]; then
  out="$(mktemp -d "${TMPDIR:-/tmp}/pellucid-fuzz.XXXXXX")"
  trap 'rm -rf "$out"' EXIT
else
  out="$here/out"
fi
corpus="$out/corpus-$target"
seeds="$out/seeds-$target"
mkdir -p "$corpus" "$seeds"
case "$target" in
  walks) "$build/fuzz_seeds" "$seeds" ;;
  display) QT_QPA_PLATFORM=offscreen "$build/fuzz_seeds" "$seeds" display ;;
  compound_file)
    real="$root/../shared/fixtures/real"
    [[ -d $real ]] || real="$root/../../shared/fixtures/real"
    if [[ -d $real ]]; then
      find "$real/xp_thumbs_db" "$real/vista_thumbs_db" -type f -size -80k -exec cp {} "$seeds/" \;
    fi
    ;;
esac
kept="$here/fuzz_corpus/$target"
[[ -d $kept ]] || kept=

# The display keeps Qt's and the font library's caches for the process's life: leaks are not looked for there.
case "$target" in
  compound_file) leaks=1 max_len=131072 timeout=20 ;;
  *) leaks=0 max_len=65536 timeout=10 ;;
esac
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=$leaks:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen # the display decodes through Qt's image plugins, without a screen
# The short run of the tests starts from a fixed seed, so that what it finds is found again.
fixed=()
[[ -z $smoke ]] || fixed=(-seed=1)
start=$(date +%s)
status=0
"$build/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout="$timeout" -rss_limit_mb=4096 \
  "${fixed[@]}" "${@:3}" -artifact_prefix="$out/$target-" -print_final_stats=1 "$corpus" "$seeds" ${kept:+"$kept"} \
  >"$out/fuzz_$target.log" 2>&1 || status=$?
if [[ -n $smoke && $status -eq 0 ]]; then
  echo "fuzz_$target: $(grep -m1 '^Done ' "$out/fuzz_$target.log"), $(grep -o 'cov: [0-9]*' "$out/fuzz_$target.log" | tail -n 1)"
else
  tail -n 25 "$out/fuzz_$target.log"
  echo "fuzz_$target ran for $(($(date +%s) - start)) s; exit status $status"
fi
exit "$status"
}
