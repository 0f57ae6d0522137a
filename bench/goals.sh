# Sourced by the benchmark scripts that print goals: the run's last line and its exit status, so that
# a missed goal fails whatever runs the benchmark, as its words say.
#   end_with_goals SEPARATOR [MISSED ...]
# Prints "goals met" and exits 0 when nothing was missed; otherwise "goals missed: " and the missed
# goals joined by SEPARATOR, and exits 1.
end_with_goals() {
  local separator="$1"
  shift
  if (($# == 0)); then
    echo "goals met"
    exit 0
  fi
  local joined="$1"
  shift
  local goal
  for goal in "$@"; do joined+="$separator$goal"; done
  printf 'goals missed: %s\n' "$joined"
  exit 1
}
