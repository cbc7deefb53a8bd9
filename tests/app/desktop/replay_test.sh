#!/usr/bin/env bash
# Records a desktop session under Xvfb (the real window, wall-clock frames): the autoplay bot plays it
# through touches, and the mouse drags and presses F1 (the inspector) on top, as a developer would. Then it
# replays the recording in the headless runner: the runner must end with the same save (it says so by
# its exit status) and write the same trace as the session did. Exit 77 (skipped) without Xvfb or
# xdotool.
# Usage: replay_test.sh PRECINCT PRECINCT_SIM
set -euo pipefail
game="$1" sim="$2"
if ! command -v xdotool >/dev/null 2>&1; then
    echo "skipped: xdotool is not installed (scripts/install-deps installs it)"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
work="$(mktemp -d)"
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start "$work"
game_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # see screenshot_test.sh

cat > "$work/play.sh" <<PLAY
set -e
ASAN_OPTIONS="$game_asan" "$game" --data-dir "$work/data" --scene 1 --bot --trace "$work/desktop.jsonl" --quit-after 20 \
    >"$work/game.log" 2>&1 &
window=\$(xdotool search --sync --name '^Precinct\$' | head -n 1)
sleep 1
xdotool mousemove --window "\$window" 270 800 mousedown 1
for x in 250 230 210 190; do sleep 0.1; xdotool mousemove --window "\$window" \$x 800; done
xdotool mouseup 1
sleep 1
xdotool key --window "\$window" F1
wait
PLAY
if ! bash "$work/play.sh"; then
    echo "the desktop session failed:"
    cat "$work/game.log"
    exit 1
fi
recording="$(ls "$work"/data/replays/*.replay.jsonl | head -n 1)"
touches=$(grep -c '"down"\|"move"' "$recording" || true)
lengths=$(grep -o '"f":[0-9.e-]*' "$recording" | sort -u | wc -l)
echo "recorded $(grep -c '"f"' "$recording") frames of $lengths different lengths, $touches with touches: $(du -h "$recording" | cut -f1)"
[ "$touches" -gt 0 ] || { echo "no touch was recorded"; exit 1; }
[ "$lengths" -gt 1 ] || { echo "every frame has the same length: not a wall-clock session"; exit 1; }
grep -q '"end"' "$recording" || { echo "the recording has no end"; exit 1; }

if ! "$sim" --replay "$recording" --data-dir "$work/replay-data" >"$work/replay.jsonl"; then
    echo "the replay did not end as the session did:"
    grep '"level":"error"' "$work/replay.jsonl" || tail -n 5 "$work/replay.jsonl"
    exit 1
fi
# The runner's closing lines and the bot's account of what it was doing are not the game's.
grep -v '"type":"end"\|"type":"replay"' "$work/replay.jsonl" >"$work/replay-trace.jsonl" || true
grep -v '"type":"bot"' "$work/desktop.jsonl" >"$work/desktop-trace.jsonl" || true
if ! diff "$work/desktop-trace.jsonl" "$work/replay-trace.jsonl" >"$work/diff.txt"; then
    echo "the replay's trace differs from the session's:"
    head -n 20 "$work/diff.txt"
    exit 1
fi
# The desktop plays it back too (at the recorded frame lengths), to the same trace.
cat > "$work/replay.sh" <<PLAY
ASAN_OPTIONS="$game_asan" "$game" --replay "$recording" --trace "$work/desktop-replay.jsonl" --quit-after 60 >"$work/replay.log" 2>&1
PLAY
if ! bash "$work/replay.sh"; then
    echo "the desktop replay failed:"
    cat "$work/replay.log"
    exit 1
fi
if grep -q '"level":"error"' "$work/desktop-replay.jsonl" || ! diff <(grep -v '"text":"replay' "$work/desktop-replay.jsonl") "$work/desktop-trace.jsonl" >"$work/diff2.txt"; then
    echo "the desktop's replay differs from the session:"
    head -n 20 "$work/diff2.txt"
    exit 1
fi
saves=$(grep -c '"type":"pref"' "$work/desktop-trace.jsonl" || true)
[ "$saves" -gt 0 ] || { echo "the session saved nothing: nothing to compare"; exit 1; }
echo "REPLAY-SAME: $(wc -l <"$work/desktop-trace.jsonl") trace lines, $saves saves"
