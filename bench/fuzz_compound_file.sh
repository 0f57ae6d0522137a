#!/usr/bin/env bash
# Fuzzes the compound-file reader and the XP Catalog walk: bench/fuzz.sh with its compound_file target.
# Usage: bench/fuzz_compound_file.sh [SECONDS]   (600 seconds by default)
set -euo pipefail
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" "${1:-600}" compound_file
