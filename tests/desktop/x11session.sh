#!/usr/bin/env bash
# The program on an X11 desktop (Xvfb with openbox), as the desktop sees it:
# the window's WM_CLASS is the one its desktop entry names, a later start
# brings the running copy's window to the front (from behind another window,
# and from the task bar), and starts at the same moment leave one copy.
#
#   x11session.sh PROGRAM DESKTOP_ENTRY
#
# Exit code 77 (skipped) where Xvfb, openbox, xdotool or xprop are missing.
set -euo pipefail
source "$(dirname "$0")/../../scripts/pass-by-keys.sh"
program=$1
entry=$2
for tool in xvfb-run openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done

if [[ -z ${PROFTEST_IN_XVFB:-} ]]; then
    export PROFTEST_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
log() { [[ -s $runtime/program.log ]] && sed 's/^/program: /' "$runtime/program.log"; true; }
openbox >/dev/null 2>&1 &
pids+=($!)
wait_for_window_manager || { echo "FAIL: openbox did not start on $DISPLAY"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The window of a process, once it is mapped; waits up to 10 s.
window_of() {
    local found
    for _ in $(seq 100); do
        found=$(xdotool search --pid "$1" 2>/dev/null | tail -n 1 || true)
        [[ -n $found ]] && { echo "$found"; return 0; }
        sleep 0.1
    done
    echo "FAIL: no window of process $1" >&2
    log >&2
    return 1
}
active_pid() { xprop -id "$(xdotool getactivewindow)" _NET_WM_PID | sed 's/.* = //'; }
# Waits for what a command prints to become the expected value, for up to 5 s.
wait_for() {
    local expected=$1
    shift
    for _ in $(seq 50); do
        [[ $("$@" 2>/dev/null) == "$expected" ]] && return 0
        sleep 0.1
    done
    return 1
}
start() {
    "$program" >>"$runtime/program.log" 2>&1 &
    pids+=($!)
    started=$!
}

start
first=$started
window=$(window_of "$first")

# WM_CLASS(STRING) = "instance", "class"; docks match the class.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.* = "\(.*\)", "\(.*\)"/\2/p')
desktop_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
echo "WM_CLASS class: $wm_class, StartupWMClass: $desktop_class"
[[ -n $wm_class && $wm_class == "$desktop_class" ]] || fail "the desktop entry names another window class"

# Another window in front: a copy of another session (the program takes a
# Wayland display for one) shown on this display.
WAYLAND_DISPLAY=other QT_QPA_PLATFORM=xcb start
other=$started
xdotool windowactivate "$(window_of "$other")"
wait_for "$other" active_pid || fail "the other window did not take the front"

second_start() {
    local began ended status
    began=$(date +%s%N)
    status=0
    "$program" >/dev/null 2>&1 || status=$?
    ended=$(date +%s%N)
    echo "second start ($1): exit $status after $(((ended - began) / 1000000)) ms"
    [[ $status == 0 ]] || fail "a second start exited with $status"
}
second_start "behind another window"
wait_for "$first" active_pid || fail "the first copy did not come to the front"

xdotool windowminimize "$window"
wait_for "$other" active_pid || fail "minimising did not pass the front on"
second_start "minimised"
wait_for "$first" active_pid || fail "the minimised copy did not come back to the front"
kill -0 "$first" || fail "the first copy ended"

# Starts at the same moment, as a double click on the desktop icon makes.
export WAYLAND_DISPLAY=at-once QT_QPA_PLATFORM=xcb
at_once=()
for _ in 1 2 3; do
    start
    at_once+=("$started")
done
sleep 3
running=0
for pid in "${at_once[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
        running=$((running + 1))
    else
        status=0
        wait "$pid" || status=$?
        [[ $status == 0 ]] || fail "a start at the same moment exited with $status"
    fi
done
echo "three starts at once: $running running"
[[ $running == 1 ]] || fail "$running copies run after three starts at once"

((failures == 0)) || log
exit $((failures > 0))
