#!/bin/sh
# The bot plays SECONDS of game time from the start scene on a fresh data folder; then a second run
# opens the save it left (strictly: a damaged file would stop it) and reads the money back.
# Usage: bot_soak.sh PRECINCT_SIM WORK_DIR SECONDS
set -eu
sim="$1" work="$2" seconds="$3"
rm -rf "$work"
mkdir -p "$work"
"$sim" --scene 0 --data-dir "$work/data" --bot --seconds "$seconds" > "$work/trace.jsonl"
grep '"type":"bot"' "$work/trace.jsonl" | grep '"minute"' || true
saved=$(grep -o '"type":"pref","time":[0-9.]*,"key":"money","value":[0-9-]*' "$work/trace.jsonl" | tail -n 1 | sed 's/.*"value"://')
test -n "$saved"
read=$("$sim" --scene 0 --data-dir "$work/data" --frames 1 --quiet --print '$prefs.money' | grep '"field"' | sed 's/.*"value"://; s/}$//')
if [ "$read" != "$saved" ]; then
    echo "the save holds money $read, the run last saved $saved"
    exit 1
fi
echo "SOAK-OK: money $saved saved and read back"
