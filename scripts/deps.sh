#!/usr/bin/env bash
# Installs the Debian packages named in the given lists (scripts/packages.txt when none is given) that
# are missing. Shared by run.sh, test.sh, the benchmarks and the fuzz step, so that each list says what
# one use of the project needs.
#   scripts/deps.sh [LIST ...]
# A line names one package, or alternatives as "a | b": the first of them that this system knows is
# installed (older releases name a package otherwise). A line that names no package this system knows stops it before
# anything is installed, naming that line: apt-get would otherwise refuse the whole install with a
# message that is easy to miss.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
(($# > 0)) || set -- "$here/packages.txt"

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
known() {
  local candidate
  candidate="$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')"
  [[ -n "$candidate" && "$candidate" != "(none)" ]]
}

wanted=() # the missing lines, each as its alternatives joined by spaces
for list in "$@"; do
  while IFS= read -r line; do
    line="${line%%#*}"
    read -r -a names <<<"${line//|/ }"
    ((${#names[@]} > 0)) || continue
    installed "${names[0]}" || wanted+=("${names[*]}")
  done <"$list"
done
((${#wanted[@]} > 0)) || exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    # A minimal system may have no sudo: say what is missing and how to get it, rather than a bare
    # "command not found".
    echo "deps.sh: installing packages needs root, and this system has no sudo. Missing:" >&2
    for alternatives in "${wanted[@]}"; do echo "  ${alternatives// / | }"; done >&2
    echo "deps.sh: run this again as root, or, as root, install sudo (apt-get install sudo) and give" \
      "$(id -un) its rights (adduser $(id -un) sudo, then log in again)." >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
missing=()
unknown=()
for alternatives in "${wanted[@]}"; do
  chosen=
  for name in $alternatives; do known "$name" && chosen="$name" && break; done
  if [[ -z "$chosen" ]]; then
    unknown+=("${alternatives// / | }")
  elif ! installed "$chosen"; then
    missing+=("$chosen")
  fi
done
if ((${#unknown[@]} > 0)); then
  . /etc/os-release 2>/dev/null || true
  echo "deps.sh: ${PRETTY_NAME:-this system} has no package named:" >&2
  printf '  %s\n' "${unknown[@]}" >&2
  echo "deps.sh: nothing was installed; lists read: $*" >&2
  exit 1
fi
((${#missing[@]} > 0)) || exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
