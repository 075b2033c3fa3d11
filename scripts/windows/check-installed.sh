#!/usr/bin/env bash
# The NSIS installer under Wine, as a school's IT person and a user meet it:
#   check-installed.sh INSTALLER TOOLS
# installs it silently twice (the second time over the first), starts the
# program from its Start-menu entry, goes through a pass by keys, prints
# without a printer and then through a print server of the run's own, checks
# the page against the program's page layout and reads its text (the name
# line, the ranking's header and shared places, the completion time), and
# uninstalls. TOOLS is the
# folder of the host tools check-page and print-server. Run by
# scripts/windows.sh, in its session (session.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
installer=$1 tools=$2
build=$PWD/build-windows
source scripts/windows/session.sh
source scripts/windows/installation.sh
source scripts/pass-by-keys.sh

title='Психологический тест - Тэмвар&Дорфеш  ГЭР "Солмарта". 19/04/01'
results_title='^ГЭР "Солмарта"\.По всем вопросам'
# The title of the program's boxes: the program file's name as it is spelt.
error_box_title='^proftest$'

# Ends the program by Exit of its questionnaire $1 after a pass; with
# "unprinted", the question that the results would be lost comes first.
end_by_exit() {
    exit_by_keys "$1"
    if [[ ${2:-} == unprinted ]]; then
        box=$(wait_for_window "$error_box_title") || fail "Exit with the results unprinted asked nothing"
        leave_by_keys "$box"
    fi
    timeout 30 tail --pid="$program" -f /dev/null || fail "The program did not end on Exit"
}

# Silently, as an administrator would; twice, as the second time replaces the
# installation of the first (it uninstalls it first).
for _ in 1 2; do
    wine "$(windows_path "$installer")" /S || fail "The installer failed: $?"
    wineserver --wait
done
for file in "$installed/proftest.exe" "$installed/Uninstall.exe" "$installed/uninstall/proftest-uninstall.exe" \
    "$installed/qt.conf" "$installed/licence.txt" "$installed/licences/LGPL-3.txt" \
    "$installed/fonts/URWBookman-Demi.otf" "$menu/Психологический тест.lnk" "$menu/Удалить программу.lnk"; do
    [[ -f $file ]] || fail "The installer did not make $file"
done
check_uninstall_key "$key" 'C:\Program Files\Proftest'
# The licence page's text, beside the program: the terms and the notices.
grep -q 'СТОРОННИЕ КОМПОНЕНТЫ' "$installed/licence.txt" || fail "licence.txt lacks the third-party notices"
# Wine's menu builder stays out: nothing for the Linux desktop's menus.
entries=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -type f | head -n 3)
[[ -z $entries ]] || fail "Wine's menu builder wrote desktop entries: $entries"

# 1. As a user starts it, from its Start-menu entry, on a machine without
#    printers: the questionnaire's window and title; a pass; Printout reports
#    that there is no printer, and the program goes on.
wine start /wait "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Proftest\\Психологический тест.lnk" &
program=$!
session_track "$program"
window=$(wait_for_window "^Психологический тест - ") || fail "The installed program opened no questionnaire window"
shown=$(xdotool getwindowname "$window")
[[ $shown == "$title" ]] || fail "The questionnaire's title is \"$shown\", not \"$title\""
sleep 1
import -window "$window" -frame "$build/questionnaire.png"
echo "Installed program started: \"$shown\" (picture: $build/questionnaire.png)"

answer_all_by_keys "$window"
results=$(wait_for_window "$results_title") || fail "No results window after the 100th statement"
show_chart_by_keys "$results"
print_by_keys "$results"
box=$(wait_for_window "$error_box_title") || fail "Printout without a printer showed no error box"
xdotool windowactivate --sync "$box" key Return
sleep 1
if xdotool search --onlyvisible --name "$error_box_title" >/dev/null 2>&1; then
    fail "The error box did not close on Enter"
fi
echo "Printout without a printer: error box shown and closed"
end_by_exit "$window" unprinted

# 2. Printing, where Wine reaches a print server: the Linux print tests'
#    private scheduler, whose queue Wine offers as the default Windows printer.
rm -f "$build/print-server.env"
"$tools/print-server" "$build/print-server.env" &
session_track $!
for _ in $(seq 100); do
    [[ -s $build/print-server.env ]] && break
    sleep 0.1
done
[[ -s $build/print-server.env ]] || fail "The print server did not start"
# shellcheck disable=SC1091
source "$build/print-server.env"

CUPS_SERVER=$CUPS_SERVER wine "C:\\Program Files\\Proftest\\proftest.exe" &
program=$!
session_track "$program"
window=$(wait_for_window "^Психологический тест - ") || fail "The installed program did not start"
# The pass is completed at its last key, between these two minutes.
pass_began=$(date +%s)
answer_all_by_keys "$window"
results=$(wait_for_window "$results_title") || fail "No results window after the 100th statement"
pass_shown=$(date +%s)
show_chart_by_keys "$results"
print_by_keys "$results"
page=
for _ in $(seq 120); do
    page=$(find "$PRINT_OUTPUT" -name '*.pdf' | head -n 1)
    [[ -n $page && -z $(lpstat -h "$CUPS_SERVER" -o 2>/dev/null) ]] && break
    sleep 0.5
done
if [[ -z $page ]] || xdotool search --onlyvisible --name "$error_box_title" >/dev/null 2>&1; then
    fail "Printout printed nothing through the print server"
fi
# One page on the queue's A4, with every part where the program lays it out.
grep -q '^Pages: *1$' <(pdfinfo "$page") || fail "The printout is not one page"
cp "$page" "$build/printout.pdf"
# At the resolution the checker reads (tests/cups/printedpage.h).
pdftoppm -q -r 50 -png -singlefile "$page" "$build/printout"
# The checker lays the page out as the Linux program does, with this
# machine's faces, not the Wine prefix's few; it is given each minute in
# which the pass may have been completed.
minutes=()
for ((at = pass_began / 60 * 60; at <= pass_shown; at += 60)); do
    minutes+=("$(date -d "@$at" +%Y-%m-%dT%H:%M)")
done
env -u FONTCONFIG_FILE QT_QPA_PLATFORM=offscreen "$tools/check-page" "$build/printout.png" A4 "${minutes[@]}" ||
    fail "The printout ($build/printout.pdf) is not the results page as laid out"
# Its text, as Wine's PostScript driver keeps it: the name line, the header,
# the places that the keyboard pass's ties share, and the completion time.
# (Wine's driver names the hyphen so that it comes out as a soft hyphen.)
text=$(pdftotext -layout "$page" - | sed 's/\xc2\xad/-/g')
check_text() {
    grep -Eq "$1" <<<"$text" || fail "The printout ($build/printout.pdf) lacks \"$2\""
}
check_text 'Фамилия, имя:.*Класс:' 'Фамилия, имя: … Класс:'
check_text '^ *Место +Баллы +Направление *$' 'Место Баллы Направление'
check_text '^ *1–2\. +15 +3\. Медицина' '1–2. 15 3. Медицина'
check_text '^ *1–2\. +15 +14\. Создание уюта' '1–2. 15 14. Создание уюта'
check_text '^ *19–20\. +-5 +8\. Артисты' '19–20. -5 8. Артисты'
months=(января февраля марта апреля мая июня июля августа сентября октября ноября декабря)
completed=$(grep -v '^[[:space:]]*$' <<<"$text" | tail -n 1 | sed 's/^ *//; s/ *$//')
found=
for minute in "${minutes[@]}"; do
    month=${months[$((10#$(date -d "$minute" +%m) - 1))]}
    [[ $completed == "$(date -d "$minute" +%-d) $month $(date -d "$minute" +'%Y г., %H:%M')" ]] && found=$minute
done
[[ -n $found ]] || fail "The printout's last line is \"$completed\", not the pass's completion time (${minutes[*]})"
echo "The printout carries the name line, the header, the shared places and \"$completed\""
echo "Printed through Wine and the print server: $build/printout.pdf"
end_by_exit "$window"

# 3. The uninstaller, waited for, takes everything away: the folder, the
#    Start-menu folder, the uninstall key, and no other key is left.
uninstall_quietly "$key" "$installed" "$menu"
for other in 'HKEY_LOCAL_MACHINE\Software\Proftest' 'HKEY_LOCAL_MACHINE\Software\ГЭР "Солмарта"' \
    'HKEY_LOCAL_MACHINE\Software\ГЭР «Солмарта»'; do
    [[ -z $(registry_export "$other") ]] || fail "The uninstaller left $other"
done
echo "Silent uninstallation waited for: nothing left"

echo "Installed, started, printed, ended and uninstalled under Wine."
