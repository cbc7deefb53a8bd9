#!/usr/bin/env bash
# The desktop game under Xvfb: it holds to 60 frames a second by itself (Xvfb has no vsync), and when
# the display goes away under it, it ends within moments through its own shutdown, with exit status 3
# and a message (Xlib alone would exit() from inside whichever call noticed).
# Exit 77 (skipped) when Xvfb is not installed.
# Usage: frame_cap_test.sh PRECINCT SCENE
set -uo pipefail
game="$1" scene="$2"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
work="$(mktemp -d)"
gpid=""
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # see screenshot_test.sh
fail() { echo "$*"; cat "$work/game.log" 2>/dev/null; exit 1; }

xvfb_start "$work"
"$game" --data-dir "$work/data" --scene "$scene" --quit-after 3 >"$work/out" 2>"$work/game.log" ||
    fail "the capped run failed"
frames=$(sed -n 's/.*"frames": \([0-9]*\).*/\1/p' "$work/out")
seconds=$(sed -n 's/.*"seconds": \([0-9.]*\).*/\1/p' "$work/out")
[ -n "$frames" ] || fail "no frame count printed: $(cat "$work/out")"
awk -v f="$frames" -v s="$seconds" 'BEGIN {exit !(f / s <= 62 && f >= 10)}' ||
    fail "capped run drew $frames frames in $seconds s; expected at most 62 a second"
echo "capped: $frames frames in $seconds s"

# The display dies while the game runs: once its save folder is filled (the window opens before the
# save is touched), and a moment more, so that a slow start on a busy machine is not mistaken for it.
"$game" --data-dir "$work/data2" --scene "$scene" --quit-after 60 >"$work/out" 2>"$work/game.log" &
gpid=$!
for _ in $(seq 300); do [ -n "$(ls -A "$work/data2" 2>/dev/null)" ] && break; sleep 0.1; done
sleep 1
xvfb_stop
status=""
for _ in $(seq 100); do
    if ! kill -0 "$gpid" 2>/dev/null; then
        wait "$gpid"
        status=$?
        break
    fi
    sleep 0.1
done
gpid_left=$gpid
gpid=""
[ -n "$status" ] || { kill "$gpid_left"; fail "the game kept running 10 s after its display went away"; }
[ "$status" = 3 ] || fail "the game ended with status $status after losing its display; expected 3"
grep -q "connection to the display was lost" "$work/game.log" || fail "no message about the lost display"
echo "display lost: the game ended with status 3"
