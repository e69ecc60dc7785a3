#!/usr/bin/env bash
# Kills the game with SIGKILL at seeded random moments of its start-up and of its saves, some of them right
# after a damaged prefs.json was found, and checks after every kill that the save is there, loadable and has
# lost no paid unlock spot. Then the state a kill leaves just after the damaged store was moved aside (no
# prefs.json at all) must restore the save, and a clean start must clear the temporary files kills left.
# Usage: KillCheck.sh EXE WORK [SEED] [KILLS]
set -euo pipefail
exe=$1 work=$2 seed=${3:-15} kills=${4:-40}
RANDOM=$seed
rm -rf "$work"
mkdir -p "$work"
data=$work/data
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*" >&2; exit 1; }
paid() { "$exe" save dump "$data/save.sav" | grep -c '"remainingPrice": 0$' || true; }
balance() { "$exe" save dump "$data/save.sav" | sed -n 's/.*"Velmora.Currency.CurrencyManager": \(-\{0,1\}[0-9]*\).*/\1/p'; }
run() { "$exe" --headless --autopilot --seed 3 --data-dir "$data" "$@"; }

# Some progress to protect: a finished run leaves a save with paid spots.
run --minutes 2 >/dev/null 2>"$work/first.err" || fail "the first run failed: $(cat "$work/first.err")"
"$exe" save check "$data/save.sav" >/dev/null || fail "the first run's save does not check"
best=$(paid)
[ "$best" -ge 1 ] || fail "two minutes of autopilot paid no spot"

pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; true' EXIT
startup=0 finished=0 leftovers=0 damaged=0
for ((i = 1; i <= kills; i++)); do
  # Half the kills land in the first 60 ms (start-up: preferences, restore), the rest anywhere in a second
  # of play, where autosaves come every few hundred milliseconds.
  if ((RANDOM % 2)); then ms=$((RANDOM % 60)); startup=$((startup + 1)); else ms=$((RANDOM % 1000)); fi
  if ((RANDOM % 3 == 0)); then
    printf '{ "current_version": ' >"$data/prefs.json" # damaged as a crash mid-write of an old build left it
    damaged=$((damaged + 1))
  fi
  # Started directly, not through a function: $! must be the game itself, not a subshell around it.
  "$exe" --headless --autopilot --seed 3 --data-dir "$data" --minutes 30 >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' "$ms")"
  if kill -9 "$pid" 2>/dev/null; then :; else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true
  pid=
  [ -f "$data/save.sav" ] || fail "kill $i after ${ms} ms: save.sav is gone"
  "$exe" save check "$data/save.sav" >/dev/null 2>&1 || fail "kill $i after ${ms} ms: save.sav does not load"
  now=$(paid)
  [ "$now" -ge "$best" ] || fail "kill $i after ${ms} ms: $now paid spots in the save, there were $best"
  best=$now
  if compgen -G "$data/*.tmp-*" >/dev/null; then leftovers=$((leftovers + 1)); fi
  if compgen -G "$data/*.bad-*" >/dev/null; then rm -f "$data"/*.bad-*; fi
done

# The moment after a damaged store was moved aside: no prefs.json, only the kept copy. The save must be
# restored, not thrown away as a first run's.
rm -f "$data/prefs.json"
printf '{ "current_version": ' >"$data/prefs.json.bad-1"
expected=$(balance)
summary=$(run --minutes 0.05 2>/dev/null) || fail "the start without preferences failed"
[[ $summary == *"\"startBalance\":$expected,"* ]] ||
  fail "without preferences the run started at ${summary%%,*}, the save holds $expected"
compgen -G "$data/*.tmp-*" >/dev/null && fail "temporary files are left after a clean start: $(ls "$data")"
echo "$kills kills ($startup in start-up, $damaged with a damaged prefs.json, $finished finished first):" \
  "the save was there and loadable after each; $leftovers left a temporary file, all removed at the next start"
