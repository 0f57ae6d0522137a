#!/usr/bin/env bash
# Installs what the fuzz targets need and only they: clang (bench/packages-fuzz.txt) and the libFuzzer
# runtime of that clang's version, which Debian ships as libclang-rt-<major>-dev (releases before 12 kept
# it in libclang-common-<major>-dev). Fails, naming what is missing, when the runtime is still not there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
"$root/scripts/deps.sh" "$root/scripts/packages.txt" "$here/packages-fuzz.txt"

# Whether clang links a fuzz target: asked of clang itself, since where the runtime lies differs by version.
has_runtime() {
  local out
  out="$(mktemp -d)"
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$out/probe.cpp"
  clang++ -fsanitize=fuzzer "$out/probe.cpp" -o "$out/probe" 2>/dev/null
  local status=$?
  rm -rf "$out"
  return "$status"
}
has_runtime && exit 0

major="$(clang -dumpversion | cut -d. -f1)"
list="$(mktemp)"
trap 'rm -f "$list"' EXIT
echo "libclang-rt-$major-dev | libclang-common-$major-dev" >"$list"
"$root/scripts/deps.sh" "$list"
has_runtime || {
  echo "fuzz_deps.sh: clang $major cannot link a fuzz target (-fsanitize=fuzzer) after installing $(cat "$list")" >&2
  exit 1
}
