#!/usr/bin/env bash
# Formats the project's C++ with its .clang-format, or with --check names the files that differ and
# fails. ./test.sh runs the check, so a change that leaves the layout behind does not land.
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
  'bench/*.cpp' 'bench/*.h')
if [[ "${1:-}" != "--check" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! report="$(clang-format --dry-run --Werror "${files[@]}" 2>&1)"; then
  echo "Not in the layout of .clang-format (scripts/format.sh rewrites them):" >&2
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
