#!/usr/bin/env bash
# Kills `store_tool make` with SIGKILL at a random moment of its start on an empty folder, then starts
# the store twice more in that folder, round after round, and tallies what each round came to. Every
# store must start with status 0 at both later starts, hold its default report (Id 1 with its texts)
# and keep no journal; the tally also says what the kills left behind for the later starts to finish.
#   tools/store_start_kills.sh [ROUNDS [EARLIEST LATEST [BUILD-DIR]]]
# ROUNDS 40 and a kill between 0.05 and 0.55 s after the start unless given; the tool of a Release
# build in build-bench (built here when missing). Exits 1 when any round did not end whole.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
rounds="${1:-40}"
earliest="${2:-0.05}"
latest="${3:-0.55}"
build="${4:-build-bench}"
if [[ ! -x "$build/store_tool" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
  cmake --build "$build" --target store_tool > /dev/null
fi
tool="$build/store_tool"
export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

whole=0
broken=0
declare -A left
for round in $(seq 1 "$rounds"); do
  folder="$work/$round"
  mkdir "$folder"
  delay="$(awk -v seed="$RANDOM$round" -v a="$earliest" -v b="$latest" \
    'BEGIN { srand(seed); printf "%.3f", a + rand() * (b - a) }')"
  "$tool" make "$folder" > /dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  # What the kill left, as the later starts find it.
  state=()
  for file in "$folder"/*; do
    [[ -e "$file" ]] || continue
    name="$(basename "$file")"
    if [[ ! -s "$file" && "$name" != thumbs*.zub ]]; then state+=("$name:0-bytes"); fi
    [[ "$name" == *-journal ]] && state+=("$name")
  done
  if [[ -s "$folder/servicer.zub" ]] \
    && [[ "$(sqlite3 "$folder/servicer.zub" 'SELECT count(*) FROM recordset WHERE maxcontentId = 0' 2> /dev/null)" == 1 ]]; then
    state+=("report-being-made")
  fi
  [[ -e "$folder/reports.zub" ]] || state+=("no-reports.zub")
  key="${state[*]:-complete}"
  left["$key"]=$(( ${left["$key"]:-0} + 1 ))

  problems=()
  for start in 1 2; do
    "$tool" make "$folder" > "$work/out" 2> "$work/err"
    status=$?
    (( status == 0 )) || problems+=("start $start: status $status: $(head -c 200 "$work/err")")
  done
  report="$(sqlite3 "$folder/reports.zub" \
    "SELECT count(*) FROM recordset WHERE Id = 1 AND ReportName = 'Default Custom Thumbnail Database' AND ReportComment = 'No Comment'" 2>&1)"
  [[ "$report" == 1 ]] || problems+=("no default report ($report)")
  [[ -e "$folder/content1.zub" && -e "$folder/thumbs1.zub" ]] || problems+=("report 1 lacks a file")
  journals="$(find "$folder" -name '*-journal' | wc -l)"
  (( journals == 0 )) || problems+=("$journals journal(s) left")
  if (( ${#problems[@]} == 0 )); then
    whole=$((whole + 1))
  else
    broken=$((broken + 1))
    echo "round $round (kill after ${delay} s, left: $key): ${problems[*]}"
  fi
done

echo "what the kills left:"
for key in "${!left[@]}"; do
  printf '  %3d  %s\n' "${left[$key]}" "$key"
done
echo "$rounds rounds: $whole whole after two starts, $broken not"
(( broken == 0 ))
