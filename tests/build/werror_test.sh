#!/usr/bin/env bash
# Warnings are errors in the developer build (and so in CI), never in a packager's plain build:
# configures the source tree as `cmake -DCMAKE_BUILD_TYPE=Release` would and compares the compile flags
# of one of our libraries with those of the build under test.
set -euo pipefail
cmake="$1" source="$2" tested="$3"
plain="$(mktemp -d)"
trap 'rm -rf "$plain"' EXIT

flags() { cat "$1/engine/core/CMakeFiles/engine_core.dir/flags.make"; }

"$cmake" -S "$source" -B "$plain" -DCMAKE_BUILD_TYPE=Release -DPRECINCT_DESKTOP=OFF -DPRECINCT_BENCH=OFF >/dev/null
if flags "$plain" | grep -q -- "-Werror"; then
    echo "a plain Release build treats warnings as errors"
    exit 1
fi
if ! flags "$tested" | grep -q -- "-Werror"; then
    echo "the build under test ($tested) does not treat warnings as errors"
    exit 1
fi
echo "WERROR-ONLY-FOR-DEVELOPERS"
