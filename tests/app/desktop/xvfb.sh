# A virtual display of the test's own, for the desktop tests under Xvfb. Sourced by their scripts:
#   xvfb_start DIR   starts Xvfb (540x960, 24 bits), files in DIR, and exports DISPLAY and XAUTHORITY;
#                    xvfb_pid is the server's id. Exit 77 (skipped) when Xvfb or xauth is not installed.
#   xvfb_stop        ends the server, if it still runs.
# The server picks a free display number by itself (-displayfd) and owns it from the moment it names
# it, so that any number of tests, and other people's servers, can start at once. `xvfb-run -a`
# guesses the number from the lock files in /tmp instead: runs started together guess the same one,
# and a run can end up without a display it can open.
xvfb_pid=""

xvfb_start() {
    local dir="$1" tool cookie number=""
    for tool in Xvfb xauth mcookie; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed (scripts/install-deps installs it)"
            exit 77
        fi
    done
    # Only clients with the cookie may connect. The server takes every cookie in its file, whatever
    # display the entry names, so the entry for the clients is added once the number is known.
    cookie="$(mcookie)"
    export XAUTHORITY="$dir/Xauthority"
    : >"$XAUTHORITY"
    xauth add :0 . "$cookie"
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 540x960x24 -nolisten tcp -auth "$XAUTHORITY" 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 300); do
        number="$(head -n 1 "$dir/display")"
        [ -n "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "Xvfb did not start:"
        cat "$dir/xvfb.log"
        xvfb_stop
        exit 1
    fi
    export DISPLAY=":$number"
    xauth add "$DISPLAY" . "$cookie"
}

xvfb_stop() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
