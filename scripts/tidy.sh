#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the sources of src/, or over the files named.
# Needs a configured build folder for its compile commands: BUILD=<folder>, build-test by default.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${BUILD:-build-test}"
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "no $build/compile_commands.json: configure the build first (see test.sh)" >&2
    exit 2
fi
if [[ $# -gt 0 ]]; then
    files=("$@")
else
    # Only what this build compiles: the Windows seams (*_win.cpp) need headers Linux lacks. The PDF
    # encryption seam is left out too: qpdf's JSON.hh keeps a vector of a type it has not finished
    # declaring, which GCC accepts and clang's reading of libstdc++ refuses, an error in a library header.
    mapfile -t files < <(git ls-files 'src/*.cpp' | while read -r file; do
        if [[ "$file" != src/platform/pdf_encryption.cpp ]] && grep -qF "/$file\"" "$build/compile_commands.json"; then
            echo "$file"
        fi
    done)
fi
jobs="${JOBS:-4}"
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 8 clang-tidy -p "$build" --quiet
