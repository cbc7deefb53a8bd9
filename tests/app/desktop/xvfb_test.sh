#!/usr/bin/env bash
# Runs a test program in a virtual display. Exit 77 (skipped) when xvfb-run is not installed.
# Usage: xvfb_test.sh PROGRAM [ARGS...]
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed (scripts/install-deps installs xvfb)"
    exit 77
fi
# The GL driver leaves allocations behind at exit that no suppression can name (see screenshot_test.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec xvfb-run -a -s "-screen 0 540x960x24" "$@"
