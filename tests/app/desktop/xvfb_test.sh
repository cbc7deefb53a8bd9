#!/usr/bin/env bash
# Runs a test program in a virtual display of its own (xvfb.sh). Exit 77 (skipped) when Xvfb is not
# installed.
# Usage: xvfb_test.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
work="$(mktemp -d)"
trap 'xvfb_stop; rm -rf "$work"' EXIT
# The GL driver leaves allocations behind at exit that no suppression can name (see screenshot_test.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb_start "$work"
"$@"
