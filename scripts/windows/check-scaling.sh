#!/usr/bin/env bash
# The results window at 150 % on a 1920 x 1080 screen, under Wine, as a
# school's laptop shows it: check-scaling.sh
# On a display of its own of that size, in a fresh copy of the pristine
# prefix of check-deployment.sh set to 144 dpi, the deployed program goes
# through a pass by keys; the results window, maximised, must lie wholly
# inside the work area, its frame too (its canvas scrolls where the design
# does not fit: tst_screens). Run by scripts/windows.sh after
# check-deployment.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$PWD/build-windows
source scripts/windows/session.sh
source scripts/pass-by-keys.sh
pristine=$build/wine-pristine
prefix=$build/scaling/prefix

fail() {
    echo "$*" >&2
    exit 1
}

[[ -f $pristine/system.reg ]] || fail "No $pristine: check-deployment.sh makes it"
rm -rf "$build/scaling"
mkdir -p "$build/scaling"
session_prefix_copy "$pristine" "$prefix"
export WINEPREFIX=$prefix

Xvfb -displayfd 8 -screen 0 1920x1080x24 -nolisten tcp 8>"$build/scaling/display" >/dev/null 2>&1 &
session_track $!
for _ in $(seq 100); do
    [[ -s $build/scaling/display ]] && break
    sleep 0.1
done
export DISPLAY=:$(<"$build/scaling/display")
openbox >/dev/null 2>&1 &
session_track $!
wait_for_window_manager || fail "openbox did not start on $DISPLAY"
session_cleanup_more() { WINEPREFIX=$prefix wineserver --kill 2>/dev/null; }

# 150 %: 144 dpi, which Qt takes as its scale factor.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
wineserver --wait
wine "$(windows_path "$build/deploy/proftest.exe")" &
session_track $!
window=$(wait_for_window "^Психологический тест - ") || fail "The program did not start at 150 %"
answer_all_by_keys "$window"
results=$(wait_for_window '^ГЭР "Солмарта"\.По всем вопросам') || fail "No results window at 150 %"
sleep 1

# The work area, and the window with its frame, in X's pixels.
read -r -a area < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
read -r -a extents < <(xprop -id "$results" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
geometry=$(xwininfo -id "$results")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
width=$(sed -n 's/.*Width: *//p' <<<"$geometry")
height=$(sed -n 's/.*Height: *//p' <<<"$geometry")
left=$((x - extents[0])) top=$((y - extents[2]))
right=$((x + width + extents[1])) bottom=$((y + height + extents[3]))
shown="frame $left,$top to $right,$bottom; work area ${area[0]},${area[1]} ${area[2]}x${area[3]}"
((left >= area[0] && top >= area[1] && right <= area[0] + area[2] && bottom <= area[1] + area[3])) ||
    fail "The results window at 150 % passes the work area: $shown"
xprop -id "$results" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT || fail "The results window is not maximised"
# Filling it, not a corner of it.
((right - left >= area[2] - 2 && bottom - top >= area[3] - 2)) || fail "The maximised results window does not fill the work area: $shown"
import -window root "$build/results-150.png"
echo "The results window at 150 % on 1920 x 1080 fits the work area ($shown; $build/results-150.png)"
