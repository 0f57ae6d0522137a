#!/usr/bin/env bash
# Checks from outside that every change the store makes in several steps is finished by the next start:
# each command is killed (SIGKILL, through the preloaded kill_at.so) right after each of its calls that
# make a change on disk lasting (fsync, fdatasync, rename, link, unlink, ftruncate), one kill point per
# run and every point in turn; the store is then started twice with `store_tool make`, and what it holds
# (every store file's rows, every other file's MD5, kept copies without their stamps) and what the first
# start said are compared with what the uninterrupted command gives.
#   tools/store_kill_steps.sh [KILL_AT_SOURCE [BUILD-DIR]]
# The cases: the first start importing a previous store of two reports made from real cache files
# (../shared/fixtures/real), the deletion of report 2 of that store, and starts that find each shared
# file emptied, removed, of random bytes or cut inside a page. Exits 1 when any kill point did not end
# where the uninterrupted command ends.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source_file="${1:-../shared/tools/kill_at.c}"
build="${2:-build-bench}"
real=../shared/fixtures/real
if [[ ! -x "$build/store_tool" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUCID_SANITIZE=OFF -DPELLUCID_TESTS=OFF > /dev/null
  cmake --build "$build" --target store_tool > /dev/null
fi
tool="$PWD/$build/store_tool"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
killer="$work/kill_at.so"
gcc -shared -fPIC -O2 -o "$killer" "$source_file" -ldl || exit 1
export QT_QPA_PLATFORM=offscreen

# What a store folder holds, one line a file, kept copies without their stamps.
holds() {
  local folder="$1" file name
  for file in "$folder"/*; do
    [[ -e "$file" ]] || continue
    name="$(basename "$file" | sed -E 's/\.damaged-[0-9]{8}-[0-9]{6}(-[0-9]+)?/.damaged-*/')"
    if [[ "$name" == *.zub && "$name" != thumbs* ]] && sqlite3 "$file" 'SELECT 1 FROM recordset LIMIT 0' 2> /dev/null; then
      echo "$name: $(sqlite3 "$file" 'SELECT * FROM recordset ORDER BY rowid' | md5sum | cut -c1-32)"
    else
      echo "$name: $(md5sum < "$file" | cut -c1-32)"
    fi
  done | sort -u
}

# What a start said, its stamps and the folder left out.
said() {
  grep '^error list:' "$1" | sed -E -e 's/\.damaged-[0-9]{8}-[0-9]{6}(-[0-9]+)?/.damaged-*/g' -e "s#$2#<store>#g"
}

total_points=0
failed_points=0
# check NAME PREVIOUS-FOLDER-OR-EMPTY COMMAND...: the command runs on a copy of $work/base (its folder
# argument written as @), killed at each point in turn.
check() {
  local name="$1" previous="$2"
  shift 2
  local whole="$work/whole" count
  rm -rf "$whole" && cp -a "$work/base" "$whole"
  KILL_COUNT_FILE="$work/count" LD_PRELOAD="$killer" "${@//@/$whole}" > /dev/null 2> "$work/whole.err"
  count="$(cat "$work/count")"
  "$tool" make "$whole" $previous > /dev/null 2> "$work/whole.restart"
  local expected_said expected_holds
  expected_said="$( (said "$work/whole.err" "$whole"; said "$work/whole.restart" "$whole") | sort -u)"
  "$tool" make "$whole" $previous > /dev/null 2>&1
  expected_holds="$(holds "$whole")"
  local bad=0 point
  for point in $(seq 1 "$count"); do
    local folder="$work/k$point"
    rm -rf "$folder" && cp -a "$work/base" "$folder"
    # The shell's own word of the kill goes nowhere; the command's output goes to killed.err.
    (
      KILL_AT="$point" LD_PRELOAD="$killer" "${@//@/$folder}" > /dev/null 2> "$work/killed.err"
      true
    ) 2> /dev/null
    "$tool" make "$folder" $previous > /dev/null 2> "$work/first.err" || { echo "  $name, point $point: the start failed: $(head -c 300 "$work/first.err")"; bad=$((bad + 1)); continue; }
    "$tool" make "$folder" $previous > /dev/null 2> "$work/second.err"
    local got_said got_holds
    got_said="$( (said "$work/killed.err" "$folder"; said "$work/first.err" "$folder") | sort -u)"
    got_holds="$(holds "$folder")"
    if [[ "$got_holds" != "$expected_holds" ]]; then
      if [[ -n "${ALSO_BEFORE:-}" && "$got_holds" == "$ALSO_BEFORE" ]]; then
        :
      else
        echo "  $name, point $point: the store differs:"
        diff <(echo "$expected_holds") <(echo "$got_holds") | sed 's/^/    /' | head -20
        bad=$((bad + 1))
        continue
      fi
    fi
    # What the uninterrupted command said is said, once: by the killed command or by the start after it.
    if [[ "$got_said" != "$expected_said" ]]; then
      echo "  $name, point $point: said otherwise:"
      diff <(echo "$expected_said") <(echo "$got_said") | sed 's/^/    /' | head -20
      bad=$((bad + 1))
      continue
    fi
    if [[ -n "$(said "$work/second.err" "$folder")" ]]; then
      echo "  $name, point $point: a second start said again: $(said "$work/second.err" "$folder" | head -3)"
      bad=$((bad + 1))
    fi
    rm -rf "$folder"
  done
  echo "$name: $count lasting calls, $((count - bad)) kill points ended whole, $bad not"
  total_points=$((total_points + count))
  failed_points=$((failed_points + bad))
}

# The previous store: report 1 of the Windows 7 cache's 23 thumbnails, report 2 of the XP file's 466.
previous="$work/previous"
"$tool" make "$previous" > /dev/null 2>&1
"$tool" add "$previous" 1 "$real/thumbcache_win7/waffle/thumbcache_256.db" > /dev/null 2>&1
"$tool" new "$previous" > /dev/null 2>&1
"$tool" add "$previous" 2 "$real/xp_thumbs_db/v7_xboard_466_entries_big_Thumbs.db" > /dev/null 2>&1
echo "previous store: $(sqlite3 "$previous/content1.zub" 'SELECT count(*) FROM recordset') + $(sqlite3 "$previous/content2.zub" 'SELECT count(*) FROM recordset') rows"
chmod -R a-w "$previous"

rm -rf "$work/base" && mkdir "$work/base"
check "import of the previous store" "$previous" "$tool" make @ "$previous"

# The store as that import leaves it, and report 2 deleted.
rm -rf "$work/base" && mkdir "$work/base"
"$tool" make "$work/base" "$previous" > /dev/null 2>&1
ALSO_BEFORE="$(holds "$work/base")" check "deletion of report 2" "" "$tool" delete @ 2

for name in reports.zub fileinfo.zub servicer.zub; do
  for damage in emptied removed random cut; do
    rm -rf "$work/base" && mkdir "$work/base"
    "$tool" make "$work/base" "$previous" > /dev/null 2>&1
    target="$work/base/$name"
    case "$damage" in
      emptied) : > "$target" ;;
      removed) rm "$target" ;;
      random) head -c 8192 /dev/urandom > "$target" ;;
      cut) truncate -s -1000 "$target" ;;
    esac
    check "start finding $name $damage" "" "$tool" make @
  done
done
echo "$total_points kill points in all, $failed_points not ended whole"
chmod -R u+w "$previous"
((failed_points == 0))
