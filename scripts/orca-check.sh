#!/usr/bin/env bash
# A manual check with the Orca screen reader, headless: Orca and the program
# on a private session bus and a virtual display, speech going to
# speech-dispatcher's dummy module and libao's null driver, so nothing is
# heard. It presses the keys of a pass (Tab, Space, a rating and Enter for
# the statements, Result, Tab) and prints what Orca would have said, from its
# debug log. The suite's own Orca test (tests/atspi/orcapass.py, ctest -L
# orca) asserts what is said; this one only shows it. Orca runs in a PID
# namespace of its own: the developer's own Orca is neither seen nor stopped;
# where no namespace can be made and it runs, the check is skipped (exit 77).
# Usage: scripts/orca-check.sh [build-folder]   (default: build, which
# scripts/setup.sh brings up to date first)
# Leaves Orca's whole log in <build-folder>/orca-check/orca.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/ensure-packages.sh"
if [[ -z ${1:-} ]]; then
    "$root/scripts/setup.sh"
    build=$root/build
else
    build=$(cd "$1" && pwd)
    [[ -x $build/src/proftest ]] || { echo "no $build/src/proftest; build it first" >&2; exit 1; }
fi
ensure_packages orca speech-dispatcher libao4 at-spi2-core dbus-daemon xvfb openbox xdotool util-linux
# Orca writes what it would say in the locale's encoding.
export LANG=C.UTF-8

# Orca 43 finds other Orcas by their process names: with --replace it kills
# every one of the user's, the user's own screen reader among them, and
# without it it will not start beside one. The check's Orca runs in a PID
# namespace of its own, where it sees no other.
if [[ ${PROFTEST_ORCA_NAMESPACE:-} != 1 ]]; then
    export PROFTEST_ORCA_NAMESPACE=1
    # As root no user namespace is needed; a user needs one to make the other.
    ways=("unshare --user --map-root-user" "unshare")
    ((EUID != 0)) || ways=("unshare" "unshare --user --map-root-user")
    for way in "${ways[@]}"; do
        if $way --pid --fork --mount-proc --kill-child true 2>/dev/null; then
            exec $way --pid --fork --mount-proc --kill-child "$0" "$build"
        fi
    done
    if pgrep -u "$EUID" -x orca >/dev/null; then
        echo "SKIP: your own Orca runs, and no PID namespace can be made here for the check's" \
             "(unshare --pid); Orca 43 will not start beside it, and the check does not stop it" >&2
        exit 77
    fi
fi

if [[ ${PROFTEST_PRIVATE_BUS:-} != 1 ]]; then
    PROFTEST_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$build"
fi

out=$build/orca-check
rm -rf "$out"
mkdir -p "$out/home/.config/speech-dispatcher" "$out/runtime"
chmod 700 "$out/runtime"
# Orca's and speech-dispatcher's settings, and their sockets, stay in here.
export HOME=$out/home XDG_CONFIG_HOME=$out/home/.config XDG_DATA_HOME=$out/home/.local/share \
       XDG_RUNTIME_DIR=$out/runtime CUPS_SERVER=$out/no-print-server.sock
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
EOF
echo "default_driver=null" >"$HOME/.libao"

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$out/display" 2>/dev/null & pids+=($!)
for _ in $(seq 50); do [[ -s $out/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$out/display")
openbox >/dev/null 2>&1 & pids+=($!)
orca --debug-file="$out/orca.log" >/dev/null 2>&1 & pids+=($!)
sleep 4 # Orca says "Screen reader on." when it is ready
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/src/proftest" >/dev/null 2>&1 & pids+=($!)
sleep 3

# At a listener's pace: Orca drops what comes faster than it can speak.
key() { xdotool key "$@"; sleep 1.2; }
key Tab                # Exit → Next
key space              # the first statement
for _ in 1 2 3; do
    key Right          # the rating
    key Return         # the next statement
done
for _ in $(seq 4 99); do xdotool key Return; sleep 0.05; done
sleep 3
key Return             # the last statement: the results window opens
sleep 1
key space              # Result
sleep 2
key Tab                # the chart → Exit

grep -a "SPEECH OUTPUT:" "$out/orca.log" | sed "s/^[0-9:.]* - SPEECH OUTPUT: //; s/{'established': [A-Za-z]*}//" | uniq
