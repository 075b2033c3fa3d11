#!/usr/bin/env bash
# Takes the README's screenshots of the real program under a virtual X server:
# the questionnaire at start, and the results of a pass with varied ratings;
# and the page that Printout prints for that pass (page.png), through a print
# server of the script's own (the tests' private scheduler, standing alone).
# Installs what it uses that is missing (xvfb x11-utils openbox xdotool
# imagemagick cups poppler-utils), and builds the program with
# scripts/setup.sh first.
# Usage: scripts/screenshots.sh [output folder]   (default: docs)
set -euo pipefail
cd "$(dirname "$0")/.."
# xdotool matches the windows' Cyrillic titles only in a UTF-8 locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
source scripts/ensure-packages.sh
source scripts/pass-by-keys.sh
ensure_packages xvfb x11-utils openbox xdotool imagemagick cups poppler-utils
scripts/setup.sh
cmake --build build --target print-server >/dev/null
fail() { echo "$*" >&2; exit 1; }
out=${1:-docs}
mkdir -p "$out"
binary=$PWD/build/src/proftest
scale=${QT_SCALE_FACTOR:-1}

display=:$((90 + RANDOM % 100))
export XDG_RUNTIME_DIR=$(mktemp -d)
Xvfb "$display" -screen 0 "$((1280 * scale))x$((1024 * scale))x24" -nolisten tcp &
xvfb=$!
server=
trap 'kill $program $wm $xvfb $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox &
wm=$!
wait_for_window_manager || fail "openbox did not start on $DISPLAY"

build/tests/tools/print-server "$XDG_RUNTIME_DIR/print-server.env" &
server=$!
for _ in $(seq 100); do
    [[ -s $XDG_RUNTIME_DIR/print-server.env ]] && break
    sleep 0.1
done
[[ -s $XDG_RUNTIME_DIR/print-server.env ]] || fail "The print server did not start"
# shellcheck disable=SC1091
source "$XDG_RUNTIME_DIR/print-server.env"
export CUPS_SERVER

"$binary" &
program=$!
questionnaire=$(wait_for_window "Психологический тест") || fail "The program opened no window"
sleep 0.5
import -window "$questionnaire" -frame "$out/questionnaire.png"

answer_all_by_keys "$questionnaire"
results=$(wait_for_window 'ГЭР "Солмарта"\.По всем') || fail "No results window after the 100th statement"
sleep 0.5
show_chart_by_keys "$results"
sleep 0.5
import -window "$results" -frame "$out/results.png"

print_by_keys "$results"
page=
for _ in $(seq 60); do
    page=$(find "$PRINT_OUTPUT" -name '*.pdf' | head -n 1)
    [[ -n $page && -z $(lpstat -h "$CUPS_SERVER" -o 2>/dev/null) ]] && break
    sleep 0.5
done
[[ -n $page ]] || fail "Printout printed nothing"
pdftoppm -q -r 80 -png -singlefile "$page" "$out/page"
echo "Screenshots in $out/"
