#!/usr/bin/env bash
# Starts the desktop game under Xvfb on a small city block, takes a screenshot after a few game seconds
# and checks it. Exit 77 (skipped) when Xvfb is not installed.
# Usage: screenshot_test.sh PRECINCT CHECKER SCENE SECONDS [OPTIONS...]; with --inspector among the
# options the checker also looks for the inspector's view of the officer; --text=T goes to the checker
# only (T must be shown), everything else to the game.
set -euo pipefail
game="$1" checker="$2" scene="$3" seconds="$4"
shift 4
checks=() game_options=()
for option in "$@"; do
    case "$option" in
        --inspector) checks+=("$option"); game_options+=("$option") ;;
        --text=*) checks+=("$option") ;;
        *) game_options+=("$option") ;;
    esac
done
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
work="$(mktemp -d)"
# In the sanitizer build: the GL driver and D-Bus leave allocations behind at exit that no suppression
# can name (the driver is unloaded by then), so leak checking is off for the game process only; memory
# errors still stop it. The desktop's own code is leak-checked by its unit tests.
game_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start "$work"
if ! ASAN_OPTIONS="$game_asan" "$game" --data-dir "$work/data" --scene "$scene" \
        --screenshot "$work/shot.png" --after "$seconds" ${game_options[@]+"${game_options[@]}"} >"$work/game.log" 2>&1; then
    echo "the game failed under Xvfb:"
    cat "$work/game.log"
    exit 1
fi
"$checker" "$work/shot.png" "$work/shot.json" ${checks[@]+"${checks[@]}"}
