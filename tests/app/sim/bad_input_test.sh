#!/usr/bin/env bash
# Bad input of every kind ends the runner with exit 2 and a message naming the file and the place:
# never an abort, never a message that repeats the input.
# Usage: bad_input_test.sh PRECINCT-SIM
set -uo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# expect NAME EXPECTED-TEXT ARGS...: exit status 2 and EXPECTED-TEXT on stderr, in a few hundred bytes.
expect() {
    local name="$1" text="$2"
    shift 2
    "$sim" --data-dir "$work/data" --seconds 1 "$@" >"$work/out" 2>"$work/err"
    local status=$?
    if [ "$status" -ne 2 ] || ! grep -qF -- "$text" "$work/err" || [ "$(wc -c <"$work/err")" -gt 600 ]; then
        echo "FAIL $name: exit $status, stderr:"
        head -c 600 "$work/err"
        echo
        failed=1
    else
        echo "ok   $name"
    fi
}

printf '{"wait": 1}\n{"wait": 1e400}\n' >"$work/overflow.jsonl"
expect "script number out of range" "overflow.jsonl:2: not valid JSON: a number out of range" --script "$work/overflow.jsonl"

printf '{"objects": [\n{"name": "A", "position": [1e400, 0, 0]}]}\n' >"$work/overflow.json"
expect "scene number out of range" "overflow.json: a number out of range at byte 46 (line 2, column 32)" \
    --scene "$work/overflow.json"

# Deep enough to overflow the stack of a recursive walk over the objects.
{
    printf '{"objects": ['
    for _ in $(seq 30000); do printf '{"name": "L", "children": ['; done
    for _ in $(seq 30000); do printf ']}'; done
    printf ']}\n'
} >"$work/deep.json"
expect "scene nested too deep" "deep.json: nesting deeper than 64 levels" --scene "$work/deep.json"

head -c 1000000 /dev/zero | tr '\0' 'x' >"$work/name"
printf '{"objects": [{"name": "A", "components": [{"type": "%s"}]}]}\n' "$(cat "$work/name")" >"$work/longtype.json"
expect "huge type name" "unknown component type 'xxxx" --scene "$work/longtype.json"

exit "$failed"
