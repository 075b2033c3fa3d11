#!/usr/bin/env bash
# The NSIS installer's own ways under Wine, after check-installed.sh:
#   check-installer.sh INSTALLER
# a /D= folder that cannot be made; an installation for one user; and its
# pages and boxes, read back, in Russian. Run by scripts/windows.sh, in its
# session (session.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
installer=$1
build=$PWD/build-windows
source scripts/windows/session.sh
source scripts/windows/installation.sh
source scripts/pass-by-keys.sh

# 1. A folder that cannot be made fails the installation, with an exit code,
#    and nothing is installed anywhere: a file where its parent would be.
touch "$WINEPREFIX/drive_c/not-a-folder"
status=0
wine "$(windows_path "$installer")" /S '/D=C:\not-a-folder\Proftest' || status=$?
((status != 0)) || fail "Installing into a folder that cannot be made returned 0"
[[ ! -e $installed && -z $(registry_export "$key") ]] || fail "Installing into a folder that cannot be made installed the program"
echo "Installing into a folder that cannot be made: exit code $status"

# 2. For one user, as a user without administrator's rights is given it:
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

# 3. The installer's pages and boxes in Russian, read back (window-texts):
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

# 4. Over an installation of the installers CPack made before this one
#    (tests/windows/earlier-installer.nsi): that one is removed first, by its
#    own uninstaller, and only this one's files, entries and key are left.
makensis -V1 -DOUTFILE="$build/earlier-installer.exe" tests/windows/earlier-installer.nsi
wine "$(windows_path "$build/earlier-installer.exe")"
[[ -f $installed/earlier-only.txt && -f $menu/Uninstall.lnk ]] || fail "The earlier installer installed nothing"
wine "$(windows_path "$installer")" /S || fail "The installer failed over an earlier installation: $?"
[[ ! -e $installed/earlier-only.txt && ! -e $menu/Uninstall.lnk ]] ||
    fail "The installer left the earlier installation's files or Start-menu entry"
check_uninstall_key "$key" 'C:\Program Files\Proftest'
uninstall_quietly "$key" "$installed" "$menu"
echo "An earlier installation was removed before this one"

echo "The installer refused an unusable folder, installed for one user, spoke Russian, replaced an earlier one."
