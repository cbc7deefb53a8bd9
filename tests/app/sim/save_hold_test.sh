#!/usr/bin/env bash
# A second runner on a save that a first one is using is refused at start (exit 2, a message naming the
# save and the reason), and the first one runs on undisturbed.
# Usage: save_hold_test.sh PRECINCT-SIM DEMO-SCENE
set -uo pipefail
sim="$1" scene="$2"
work="$(mktemp -d)"
first=""
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The first runner's trace goes into a pipe nobody reads: once it is full, the runner blocks mid-run,
# holding its save for as long as this test needs.
mkfifo "$work/trace"
exec 3<>"$work/trace"
"$sim" --data-dir "$work/data" --scene "$scene" --frames 100000000 --print-every 0.02 \
    --print '/Sun#Light.intensity' >&3 2>"$work/first.err" &
first=$!
for _ in $(seq 200); do
    [ -e "$work/data/prefs.sqlite.lock" ] && break
    sleep 0.05
done
if [ ! -e "$work/data/prefs.sqlite.lock" ]; then
    echo "FAIL: the first runner never took its save:"
    cat "$work/first.err"
    exit 1
fi

"$sim" --data-dir "$work/data" --scene "$scene" --seconds 1 >/dev/null 2>"$work/second.err"
status=$?
if [ "$status" -ne 2 ] || ! grep -qF "prefs.sqlite: is in use by another copy of the game" "$work/second.err" ||
    grep -qF -- "--move-bad-save" "$work/second.err"; then
    echo "FAIL: the second runner exited $status:"
    cat "$work/second.err"
    exit 1
fi
if ! kill -0 "$first" 2>/dev/null; then
    echo "FAIL: the first runner did not stay up:"
    cat "$work/first.err"
    exit 1
fi
echo "SECOND-REFUSED: $(cat "$work/second.err")"
