#!/usr/bin/env bash
# The NSIS installer under Wine, as a school's IT person and a user meet it:
#   check-installed.sh INSTALLER TOOLS
# installs it silently twice (the second time over the first), starts the
# program from its Start-menu entry, goes through a pass by keys, prints
# without a printer and then through a print server of the run's own, checks
# the page against the program's page layout, and uninstalls. TOOLS is the
# folder of the host tools check-page and print-server. Run by
# scripts/windows.sh, in its session (session.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
installer=$1 tools=$2
build=$PWD/build-windows
source scripts/windows/session.sh
source scripts/pass-by-keys.sh

fail() {
    echo "$*" >&2
    exit 1
}

installed="$WINEPREFIX/drive_c/Program Files/Proftest"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Proftest"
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

key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest'
user_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest'

# The uninstall key $1 of an installation in the Windows folder $2, as
# Windows' list of installed programs and deployment tools read it.
check_uninstall_key() {
    local name expected
    while IFS='|' read -r name expected; do
        [[ $(registry_value "$1" "$name") == "$expected" ]] ||
            fail "$1: $name is $(registry_value "$1" "$name"), not $expected"
    done <<LIST
DisplayName|"Proftest — психологический тест"
Publisher|"ГЭР \"Солмарта\""
DisplayVersion|"$version"
InstallLocation|"${2//\\/\\\\}"
NoModify|dword:00000001
NoRepair|dword:00000001
LIST
    [[ $(registry_value "$1" QuietUninstallString) == *'Uninstall.exe\" /S /'* ]] ||
        fail "$1: QuietUninstallString is $(registry_value "$1" QuietUninstallString)"
    # The folder's size in KiB: some 25 MiB.
    local size
    size=$(registry_value "$1" EstimatedSize)
    [[ $size == dword:* ]] && ((16#${size#dword:} > 20000 && 16#${size#dword:} < 40000)) ||
        fail "$1: EstimatedSize is $size"
}

# Runs the QuietUninstallString of key $1, as a deployment tool does, and
# checks that when it returns the program, its Start-menu folder $3 and the
# key are gone from the folder $2.
uninstall_quietly() {
    local command
    command=$(registry_value "$1" QuietUninstallString | sed 's/^"//; s/"$//; s/\\"/"/g; s/\\\\/\\/g')
    # "program" arguments: as CreateProcess takes it.
    local program=${command#\"}
    program=${program%%\"*}
    local arguments
    read -r -a arguments <<<"${command#\"$program\"}"
    wine "$program" "${arguments[@]}" || fail "$command failed: $?"
    [[ ! -e $2 ]] || fail "When the uninstaller returned, $2 held: $(ls -A "$2")"
    [[ ! -e $3 ]] || fail "When the uninstaller returned, $3 was still there"
    [[ -z $(registry_export "$1") ]] || fail "The uninstaller left $1"
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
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
answer_all_by_keys "$window"
results=$(wait_for_window "$results_title") || fail "No results window after the 100th statement"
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
pdfinfo "$page" | grep -q '^Pages: *1$' || fail "The printout is not one page"
cp "$page" "$build/printout.pdf"
# At the resolution the checker reads (tests/cups/printedpage.h).
pdftoppm -q -r 50 -png -singlefile "$page" "$build/printout"
# The checker lays the page out as the Linux program does, with this
# machine's faces, not the Wine prefix's few.
env -u FONTCONFIG_FILE QT_QPA_PLATFORM=offscreen "$tools/check-page" "$build/printout.png" A4 ||
    fail "The printout ($build/printout.pdf) is not the results page as laid out"
echo "Printed through Wine and the print server: $build/printout.pdf"
end_by_exit "$window"

# 3. The uninstaller, waited for, takes everything away: the folder, the
#    Start-menu folder, the uninstall key, and no other key is left.
uninstall_quietly "$key" "$installed" "$menu"
for other in 'HKEY_LOCAL_MACHINE\Software\Proftest' 'HKEY_LOCAL_MACHINE\Software\ГЭР "Солмарта"'; do
    [[ -z $(registry_export "$other") ]] || fail "The uninstaller left $other"
done
echo "Silent uninstallation waited for: nothing left"

# 4. A folder that cannot be made fails the installation, with an exit code,
#    and nothing is installed anywhere.
# A file where the folder's parent would be.
touch "$WINEPREFIX/drive_c/not-a-folder"
status=0
wine "$(windows_path "$installer")" /S '/D=C:\not-a-folder\Proftest' || status=$?
((status != 0)) || fail "Installing into a folder that cannot be made returned 0"
[[ ! -e $installed && -z $(registry_export "$key") ]] || fail "Installing into a folder that cannot be made installed the program"
echo "Installing into a folder that cannot be made: exit code $status"

# 5. For one user, as a user without administrator's rights is given it:
#    into %LOCALAPPDATA%\Programs, with the user's own Start menu and key.
user=$(id -un)
user_installed="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Proftest"
user_menu="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Proftest"
wine "$(windows_path "$installer")" /S /CurrentUser || fail "The installation for one user failed: $?"
for file in "$user_installed/proftest.exe" "$user_menu/Психологический тест.lnk"; do
    [[ -f $file ]] || fail "The installation for one user did not make $file"
done
[[ ! -e $installed && -z $(registry_export "$key") ]] || fail "The installation for one user installed for all"
check_uninstall_key "$user_key" "C:\\users\\$user\\AppData\\Local\\Programs\\Proftest"
uninstall_quietly "$user_key" "$user_installed" "$user_menu"
echo "Installed for one user and uninstalled"
# 6. The installer's pages and boxes in Russian, read back (window-texts):
#    the box for a /D= folder that cannot be made, then the pages by Enter
#    as far as the folder's, and the question when it is cancelled. No
#    English word of NSIS's or CPack's is left. (The licence's own text, in
#    a rich edit control, cannot be read so: it was looked at.)
window_texts=$build/tests/windows/window-texts.exe
texts=$build/installer-texts.txt
: >"$texts"
read_installer() { # the page or box, once it shows $1
    local shown=
    for _ in $(seq 60); do
        shown=$(wine "$(windows_path "$window_texts")" "Установка Proftest" 2>/dev/null | tr -d '\r') || true
        [[ $shown == *"$1"* ]] && {
            printf '%s\n' "$shown" >>"$texts"
            return 0
        }
        sleep 0.25
    done
    fail "The installer did not show \"$1\"; it shows: $shown"
}
# Ends installer $1 and checks its exit code is $2.
installer_ends() {
    local status=0
    timeout 30 tail --pid="$1" -f /dev/null || fail "The installer did not end"
    wait "$1" || status=$?
    ((status == $2)) || fail "The installer ended with exit code $status, not $2"
}
wine "$(windows_path "$installer")" '/D=C:\not-a-folder\Proftest' &
setup=$!
read_installer "Программу нельзя установить в папку C:\\not-a-folder\\Proftest."
xdotool key Return
installer_ends "$setup" 2

wine "$(windows_path "$installer")" &
setup=$!
session_track "$setup"
read_installer "Вас приветствует мастер установки"
page=$(wait_for_window "^Установка Proftest") || fail "The installer opened no window"
xdotool windowactivate --sync "$page" key Return
read_installer "Лицензионное соглашение"
xdotool key Return
read_installer "Установить для всех пользователей"
xdotool key Return
read_installer "Выбор папки установки"
xdotool key Escape
read_installer "Вы действительно хотите отменить установку"
xdotool key Return
installer_ends "$setup" 1
if grep -E -w -i -o 'Next|Back|Cancel|Install|Uninstall|Setup|Nullsoft|CPack|failed|already|Browse|License' "$texts"; then
    fail "The installer shows English (above; all it showed: $texts)"
fi
echo "The installer's pages and boxes are Russian ($texts)"
echo "Installed, started, printed, ended and uninstalled under Wine."
