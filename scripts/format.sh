#!/usr/bin/env bash
# Formats the project's C++ with its .clang-format, or with --check names the files that differ and
# fails. ./test.sh runs the check, so a change that leaves the layout behind does not land.
#   scripts/format.sh [--check]
# Each clang-format release lays some code out otherwise, so only the version that
# scripts/packages-test.txt names is used: a layout judged by another would fail on other machines.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tool="$(sed -n 's/^\(clang-format-[0-9][0-9]*\)[[:space:]]*$/\1/p' scripts/packages-test.txt)"
if [[ -z "$tool" ]]; then
  echo "format.sh: scripts/packages-test.txt names no clang-format-<version>" >&2
  exit 2
fi
if ! command -v "$tool" >/dev/null; then
  echo "format.sh: $tool is not installed; the layout is judged by that version only." >&2
  echo "format.sh: install it with scripts/deps.sh scripts/packages-test.txt (or apt-get install $tool)." >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
  'bench/*.cpp' 'bench/*.h')
if [[ "${1:-}" != "--check" ]]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
if ! report="$("$tool" --dry-run --Werror "${files[@]}" 2>&1)"; then
  echo "Not in the layout of .clang-format as $tool lays it out (scripts/format.sh rewrites them):" >&2
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
