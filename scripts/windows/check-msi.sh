#!/usr/bin/env bash
# The MSI under Wine, as a deployment by Group Policy runs it:
#   check-msi.sh PACKAGE.msi
# msiexec /i … /qn installs per machine and waits, returning 0: the files, the
# Start-menu shortcut, the entry among the installed programs; the program
# starts from the shortcut. A newer version (the same MSI built as a later
# version) replaces it, as its upgrade code says; msiexec /x … /qn removes
# it, and nothing of it is left. Run by scripts/windows.sh, in its session.
set -euo pipefail
cd "$(dirname "$0")/../.."
msi=$1
build=$PWD/build-windows
source scripts/windows/session.sh
source scripts/pass-by-keys.sh

fail() {
    echo "$*" >&2
    exit 1
}

installed="$WINEPREFIX/drive_c/Program Files/Proftest"
# Wine's msiexec puts a per-machine package's shortcuts in the user's Start
# menu, not in all users' as Windows does.
menu="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Proftest"
product_code() { msiinfo export "$1" Property | sed -n 's/^ProductCode\t//p' | tr -d '\r'; }
registered() { registry_value "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" DisplayName; }
msiexec() { # /i or /x, package
    wine msiexec "$1" "$(windows_path "$2")" /qn
    wineserver --wait
}

[[ ! -e $installed ]] || fail "$installed is there before the MSI is installed"
msiexec /i "$msi" || fail "msiexec /i $msi /qn failed: $?"
for file in "$installed/proftest.exe" "$installed/Qt6Core.dll" "$installed/platforms/qwindows.dll" \
    "$installed/licence.txt" "$installed/fonts/URWBookman-Demi.otf" "$menu/Психологический тест.lnk"; do
    [[ -f $file ]] || fail "The MSI did not install $file"
done
code=$(product_code "$msi")
[[ $(registered "$code") == '"Proftest — психологический тест"' ]] ||
    fail "The installed programs list the MSI as \"$(registered "$code")\""

wine start /wait "C:\\users\\$(id -un)\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Proftest\\Психологический тест.lnk" &
program=$!
session_track "$program"
window=$(wait_for_window "^Психологический тест - ") || fail "The program installed by the MSI did not start"
# At start, with no pass under way, Exit has the focus and ends the program.
xdotool windowactivate --sync "$window" key space
timeout 30 tail --pid="$program" -f /dev/null || fail "The program from the MSI did not end on Exit"
echo "MSI installed; the program started from its shortcut"

# The same package as a later version: it replaces this one.
newer=$build/msi-newer/proftest-newer.msi
mkdir -p "$build/msi-newer"
scripts/windows/msi.sh 99.0.0 "$newer" >/dev/null
msiexec /i "$newer" || fail "The newer MSI did not install"
[[ -z $(registered "$code") ]] || fail "The newer MSI left the older one installed beside it"
newer_code=$(product_code "$newer")
[[ -n $(registered "$newer_code") && -f $installed/proftest.exe ]] || fail "The newer MSI is not installed"
echo "A newer MSI replaced the older one"

msiexec /x "$newer" || fail "msiexec /x /qn failed"
[[ ! -e $installed && ! -e $menu ]] || fail "The MSI's uninstallation left $(ls -d "$installed" "$menu" 2>/dev/null)"
[[ -z $(registered "$newer_code") ]] || fail "The MSI's uninstallation left its entry among the installed programs"
if [[ -n $(registry_export 'HKEY_LOCAL_MACHINE\Software\Proftest') ]]; then
    fail "The MSI's uninstallation left HKLM\\Software\\Proftest"
fi
echo "MSI installed, started, upgraded and removed under Wine"
