#!/usr/bin/env bash
# The two packages together, over each other and under the program in use,
# under Wine, as a school's administrator deploys them:
#   check-deployment.sh INSTALLER.exe PACKAGE.msi [CASE…]
# The rules, each checked by the cases below:
# - one installation at a time: the package that comes second finds the
#   first. The MSI refuses an installation of the NSIS installer; that one,
#   for all users, replaces the MSI's and this user's own, and for one user
#   refuses an installation for all users, of either package. A rebuild of
#   the MSI with the same version replaces its twin.
# - no downgrade: an older NSIS installer refuses a newer installation.
# - nothing is touched while the program runs: a silent run fails before it
#   removes anything, an interactive one asks for the program to be closed
#   (the NSIS installer after its pages, its uninstaller at once, the MSI
#   with /qb), and cancelled there, ends with nothing touched either.
# - below Windows 10 neither package installs.
# - a folder given with /D=, quoted or not, is the one installed into.
# - the desktop shortcut comes only when asked for, stays through an
#   upgrade and goes with the program.
# A refusal leaves everything as it was, and returns non-zero: NSIS's 2, the
# MSI's 1603 (which Wine's exit status cuts to 67). Each case runs in a
# fresh copy of a pristine prefix (made once, build-windows/wine-pristine;
# the copies hard-link its Windows files, which nothing writes to); every
# case runs, and those that failed are named at the end. Run by
# scripts/windows.sh, in its session (session.sh), after the other checks.
set -euo pipefail
cd "$(dirname "$0")/../.."
installer=$(realpath -m -- "$1") msi=$(realpath -m -- "${2:-}")
build=$PWD/build-windows
work=$build/deployment
source scripts/windows/session.sh
source scripts/pass-by-keys.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
pristine=$build/wine-pristine

fail() {
    echo "$*" >&2
    exit 1
}

# A fresh prefix for case $1, a copy of the pristine one, and where the
# packages put things in it.
fresh_prefix() {
    local prefix=$work/prefix-$1
    session_prefix_copy "$pristine" "$prefix"
    export WINEPREFIX=$prefix
    user=$(id -un)
    machine_folder="$WINEPREFIX/drive_c/Program Files/Proftest"
    user_folder="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Proftest"
    machine_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Proftest"
    user_menu="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Proftest"
    machine_desktop="$WINEPREFIX/drive_c/users/Public/Desktop"
    user_desktop="$WINEPREFIX/drive_c/users/$user/Desktop"
}

uninstall_keys=(
    'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall'
)
nsis_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest'
nsis_user_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest'

# The installations as Windows lists them: each uninstall key of the
# program's (NSIS's, or an MSI's product code) with its name, version and
# folder.
installations() {
    local root
    for root in "${uninstall_keys[@]}"; do
        registry_export "$root" | awk '
            /^\[/ { key = $0; next }
            /^"(DisplayName|DisplayVersion|InstallLocation)"=/ { values[key] = values[key] " " $0 }
            END { for (k in values) if (values[k] ~ /Proftest/) print k values[k] }' | sort
    done
}

# Everything of the program's: the installations and every file the
# packages make, with its size and time, so that a case can tell that
# nothing was touched. Matched on the path inside drive C only: the prefix
# itself may lie in a folder named after the program (a clone in
# /work/proftest), where every file would match.
state() {
    installations
    find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -printf '%P\t%s %T@\n' |
        awk -F '\t' 'tolower($1) ~ /proftest/ || $1 ~ /(^|\/)Психологический тест\.lnk$/ { print $1 " " $2 }' |
        sort
}

# Wine's msiexec now and then waits for ever for the custom-action server
# that it starts (seen in a fresh root: msiexec in ConnectNamedPipe, no
# server process). A package run that has not returned in this time is
# taken for that hang, which is Wine's, not the packages': it is ended, the
# case fails, and the case is run once more on a fresh prefix. The slowest
# run takes a few seconds.
hang_bound=120
bounded() {
    local status=0
    timeout "$hang_bound" "$@" || status=$?
    if ((status == 124)); then
        echo "Under Wine, $* did not return in $hang_bound s" >&2
        touch "$work/hung-$name"
    fi
    return "$status"
}

# Both return once done, as a deployment tool waits for them (no
# "wineserver --wait", which would wait for the program held open too).
nsis() { bounded wine "$(windows_path "$1")" "${@:2}"; } # installer, arguments
msiexec() { bounded wine msiexec "$1" "$(windows_path "$2")" /qn "${@:3}"; } # /i or /x, package, properties
# Runs $@ and prints its exit code, whatever it is.
status_of() {
    local status=0
    "$@" || status=$?
    echo "$status"
}

# Runs the QuietUninstallString of key $1 as a deployment tool does.
quiet_uninstall() {
    local command program arguments
    command=$(registry_value "$1" QuietUninstallString | sed 's/^"//; s/"$//; s/\\"/"/g; s/\\\\/\\/g')
    [[ -n $command ]] || fail "$1 has no QuietUninstallString"
    program=${command#\"}
    program=${program%%\"*}
    read -r -a arguments <<<"${command#\"$program\"}"
    bounded wine "$program" "${arguments[@]}"
}

# The texts of the visible windows titled with $1 (all with ""), one window
# a line (window-texts.exe).
window_texts() { wine "$(windows_path "$build/tests/windows/window-texts.exe")" "$1" 2>/dev/null | tr -d '\r' || true; }
wait_for_text() { # title, text
    local shown=
    for _ in $(seq 80); do
        shown=$(window_texts "$1")
        [[ $shown == *"$2"* ]] && return 0
        sleep 0.25
    done
    fail "No window \"$1\" showed \"$2\"; shown: $shown"
}
# Waits for process $1 to end and checks its exit code is $2.
ends_with() {
    local status=0
    timeout 30 tail --pid="$1" -f /dev/null || fail "It did not end"
    wait "$1" || status=$?
    ((status == $2)) || fail "It ended with exit code $status, not $2"
}
asked_to_close="сейчас открыта. Закройте её (у всех пользователей этого компьютера)"

# The MSIs' product codes that Windows lists as installed.
msi_products() { installations | grep -o '{[0-9A-F-]*}' | sort -u; }
product_code() { msiinfo export "$1" Property | sed -n 's/^ProductCode\t//p' | tr -d '\r'; }

nothing_left() {
    [[ -z $(installations) ]] || fail "Installations left: $(installations)"
    local left
    left=$(state)
    [[ -z $left ]] || fail "Files left: $left"
}

# The program started from the folder $1, held open by this check: the
# mutex it holds and the files it has open are what the packages meet.
program=
hold_program() {
    wine "$(windows_path "$1/proftest.exe")" &
    program=$!
    session_track "$program"
    program_window=$(wait_for_window "^Психологический тест - ") || fail "The program did not start from $1"
}
close_program() {
    kill -0 "$program" 2>/dev/null || fail "The program ended while it was held open"
    # At start Exit has the focus, once the window has it.
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$program_window" key space 2>/dev/null || true
        timeout 10 tail --pid="$program" -f /dev/null && break
    done
    ! kill -0 "$program" 2>/dev/null || fail "The program did not end on Exit"
    wineserver --wait
}

# The cases. Each one is run by this script afresh (--case NAME).

case_nsis_then_msi() {
    (($(status_of nsis "$installer" /S) == 0)) || fail "The installer failed"
    local before
    before=$(state)
    (($(status_of msiexec /i "$msi") != 0)) || fail "The MSI installed over the NSIS installer's installation"
    [[ $(state) == "$before" ]] || fail "The refused MSI changed the installation: $(diff <(echo "$before") <(state))"
}

case_msi_then_nsis() {
    (($(status_of msiexec /i "$msi") == 0)) || fail "The MSI failed"
    (($(status_of nsis "$installer" /S) == 0)) || fail "The installer failed over the MSI's installation"
    [[ -z $(msi_products) ]] || fail "The MSI stays registered beside the NSIS installation: $(msi_products)"
    [[ -f $machine_folder/proftest.exe && -f $machine_folder/Uninstall.exe ]] || fail "The NSIS installation is not complete"
    quiet_uninstall "$nsis_key" || fail "The uninstallation failed"
    nothing_left
}

case_same_version_msi() {
    local rebuilt=$work/rebuilt/proftest-$version-win64.msi
    mkdir -p "${rebuilt%/*}"
    scripts/windows/msi.sh "$version" "$rebuilt"
    [[ $(product_code "$rebuilt") != "$(product_code "$msi")" ]] || fail "The rebuilt MSI has the same product code"
    (($(status_of msiexec /i "$msi") == 0)) || fail "The MSI failed"
    (($(status_of msiexec /i "$rebuilt") == 0)) || fail "The rebuilt MSI failed over the first"
    [[ $(msi_products) == "$(product_code "$rebuilt")" ]] || fail "Installed after the rebuilt MSI: $(installations)"
    [[ -f $machine_folder/proftest.exe ]] || fail "The rebuilt MSI left no program"
    (($(status_of msiexec /x "$rebuilt") == 0)) || fail "The rebuilt MSI's removal failed"
    nothing_left
}

# An older version's installer, of a folder with the program alone: it is
# refused before any of its files matter.
older_installer() {
    local folder=$work/older/deploy
    rm -rf "$work/older"
    mkdir -p "$folder"
    cp "$build/deploy/proftest.exe" "$folder/"
    scripts/windows/nsis.sh 0.9.0 "$folder" "$work/older/proftest-0.9.0-win64.exe" >/dev/null
    echo "$work/older/proftest-0.9.0-win64.exe"
}

case_older_nsis() {
    local older before
    older=$(older_installer)
    (($(status_of nsis "$installer" /S) == 0)) || fail "The installer failed"
    before=$(state)
    (($(status_of nsis "$older" /S) == 2)) || fail "The older installer did not refuse with exit code 2"
    [[ $(state) == "$before" ]] || fail "The older installer changed the installation: $(diff <(echo "$before") <(state))"
    # Nor over the MSI's.
    quiet_uninstall "$nsis_key"
    (($(status_of msiexec /i "$msi") == 0)) || fail "The MSI failed"
    before=$(state)
    (($(status_of nsis "$older" /S) == 2)) || fail "The older installer did not refuse the MSI's newer installation"
    [[ $(state) == "$before" ]] || fail "The older installer changed the MSI's installation"
}

case_nsis_while_open() {
    local before
    (($(status_of nsis "$installer" /S) == 0)) || fail "The installer failed"
    hold_program "$machine_folder"
    before=$(state)
    (($(status_of nsis "$installer" /S) == 2)) || fail "The upgrade while the program runs did not fail with exit code 2"
    [[ $(state) == "$before" ]] || fail "The upgrade while the program runs changed: $(diff <(echo "$before") <(state))"
    (($(status_of quiet_uninstall "$nsis_key") == 2)) ||
        fail "The quiet uninstallation while the program runs did not fail with exit code 2"
    [[ $(state) == "$before" ]] || fail "The uninstallation while the program runs removed: $(diff <(echo "$before") <(state))"

    # Interactively, the uninstaller asks for the program to be closed;
    # cancelled, it ends with exit code 1, and nothing is removed.
    wine "$machine_folder/Uninstall.exe" /AllUsers &
    local setup=$!
    session_track "$setup"
    wait_for_text Proftest "$asked_to_close"
    xdotool key Escape
    ends_with "$setup" 1
    [[ $(state) == "$before" ]] || fail "The cancelled uninstallation removed: $(diff <(echo "$before") <(state))"

    # So does the installer, once its pages are through; cancelled, it says
    # the installation was not made, and ends with exit code 1.
    wine "$(windows_path "$installer")" &
    setup=$!
    session_track "$setup"
    local page text
    page=$(wait_for_window "^Установка Proftest") || fail "The installer opened no window"
    for text in "Вас приветствует мастер установки" "Лицензионное соглашение" "Установить для всех пользователей" \
        "Выбор папки установки"; do
        wait_for_text "Установка Proftest" "$text"
        xdotool windowactivate --sync "$page" key Return
    done
    wait_for_text "Установка Proftest" "$asked_to_close"
    xdotool key Escape
    wait_for_text "Установка Proftest" "Установка прервана"
    for _ in 1 2 3; do
        kill -0 "$setup" 2>/dev/null || break
        xdotool windowactivate --sync "$page" key Return 2>/dev/null || true
        sleep 1
    done
    ends_with "$setup" 1
    [[ $(state) == "$before" ]] || fail "The cancelled upgrade changed: $(diff <(echo "$before") <(state))"

    close_program
    (($(status_of nsis "$installer" /S) == 0)) || fail "The upgrade failed once the program was closed"
    quiet_uninstall "$nsis_key" || fail "The uninstallation failed once the program was closed"
    nothing_left
}

case_msi_while_open() {
    local rebuilt=$work/rebuilt/proftest-$version-win64.msi before
    mkdir -p "${rebuilt%/*}"
    scripts/windows/msi.sh "$version" "$rebuilt"
    (($(status_of msiexec /i "$msi") == 0)) || fail "The MSI failed"
    hold_program "$machine_folder"
    before=$(state)
    (($(status_of msiexec /i "$rebuilt") != 0)) || fail "The MSI's upgrade while the program runs returned 0"
    [[ $(state) == "$before" ]] || fail "The MSI's upgrade while the program runs changed: $(diff <(echo "$before") <(state))"
    (($(status_of msiexec /x "$msi") != 0)) || fail "The MSI's removal while the program runs returned 0"
    [[ $(state) == "$before" ]] || fail "The MSI's removal while the program runs removed: $(diff <(echo "$before") <(state))"
    # With a user interface it asks for the program to be closed; cancelled,
    # msiexec ends with 1602 (66 as Wine's exit status has it).
    wine msiexec /x "$(windows_path "$msi")" /qb &
    local setup=$!
    session_track "$setup"
    wait_for_text "" "$asked_to_close"
    xdotool key Escape
    ends_with "$setup" $((1602 % 256))
    [[ $(state) == "$before" ]] || fail "The cancelled removal removed: $(diff <(echo "$before") <(state))"
    close_program
    (($(status_of msiexec /x "$msi") == 0)) || fail "The MSI's removal failed once the program was closed"
    nothing_left
}

case_user_then_machine() {
    (($(status_of nsis "$installer" /S /CurrentUser) == 0)) || fail "The installation for one user failed"
    (($(status_of nsis "$installer" /S /AllUsers) == 0)) || fail "The installation for all users failed over it"
    [[ -z $(registry_export "$nsis_user_key") ]] || fail "The installation for one user stays registered"
    [[ ! -e $user_folder && ! -e $user_menu ]] || fail "The installation for one user left its folder or menu"
    [[ -f $machine_folder/proftest.exe && -f "$machine_menu/Психологический тест.lnk" ]] ||
        fail "The installation for all users is not complete"
}

case_machine_then_user() {
    local before
    (($(status_of nsis "$installer" /S /AllUsers) == 0)) || fail "The installation for all users failed"
    before=$(state)
    (($(status_of nsis "$installer" /S /CurrentUser) == 2)) ||
        fail "The installation for one user over one for all users did not refuse with exit code 2"
    [[ $(state) == "$before" ]] || fail "The refused installation for one user changed: $(diff <(echo "$before") <(state))"
    quiet_uninstall "$nsis_key"
    (($(status_of msiexec /i "$msi") == 0)) || fail "The MSI failed"
    before=$(state)
    (($(status_of nsis "$installer" /S /CurrentUser) == 2)) ||
        fail "The installation for one user over the MSI's did not refuse with exit code 2"
    [[ $(state) == "$before" ]] || fail "The refused installation for one user changed the MSI's"
}

case_quoted_folder() {
    local folder='C:\users\Public\Мои программы\Proftest'
    local unix="$WINEPREFIX/drive_c/users/Public/Мои программы/Proftest"
    # As Windows quotes an argument with blanks.
    (($(status_of nsis "$installer" /S "/D=$folder") == 0)) || fail "The installer failed"
    [[ -f $unix/proftest.exe ]] || fail "Not installed into $folder: $(installations)"
    [[ ! -e $machine_folder ]] || fail "Installed into Program Files as well"
    [[ $(registry_value "$nsis_key" InstallLocation) == "\"${folder//\\/\\\\}\"" ]] ||
        fail "InstallLocation is $(registry_value "$nsis_key" InstallLocation)"
    quiet_uninstall "$nsis_key" || fail "The uninstallation failed"
    nothing_left
}

old_windows() { # Wine's name of the version
    wine winecfg /v "$1" >/dev/null 2>&1
    wineserver --wait
    (($(status_of nsis "$installer" /S) == 2)) || fail "The installer did not refuse $1 with exit code 2"
    (($(status_of msiexec /i "$msi") != 0)) || fail "The MSI installed on $1"
    nothing_left
}
case_windows_7() { old_windows win7; }
case_windows_8_1() { old_windows win81; }

case_desktop_shortcut() {
    local shortcut="$machine_desktop/Психологический тест.lnk"
    # Wine's own links them to the home folder (session.sh).
    [[ ! -L $user_desktop && ! -L $machine_desktop ]] || fail "The prefix's desktop is the home folder"
    (($(status_of nsis "$installer" /S) == 0)) || fail "The installer failed"
    [[ ! -e $shortcut ]] || fail "A desktop shortcut came unasked"
    (($(status_of nsis "$installer" /S /DesktopShortcut) == 0)) || fail "The installer failed with /DesktopShortcut"
    [[ -f $shortcut ]] || fail "/DesktopShortcut made no $shortcut"
    (($(status_of nsis "$installer" /S) == 0)) || fail "The upgrade failed"
    [[ -f $shortcut ]] || fail "The upgrade lost the desktop shortcut"
    quiet_uninstall "$nsis_key"
    nothing_left

    (($(status_of msiexec /i "$msi") == 0)) || fail "The MSI failed"
    [[ -z $(find "$machine_desktop" "$user_desktop" -name '*.lnk') ]] || fail "The MSI made a desktop shortcut unasked"
    (($(status_of msiexec /x "$msi") == 0)) || fail "The MSI's removal failed"
    (($(status_of msiexec /i "$msi" DESKTOP_SHORTCUT=1) == 0)) || fail "The MSI failed with DESKTOP_SHORTCUT=1"
    # Wine's msiexec puts a per-machine package's shortcuts in the user's
    # folders, not in all users' as Windows does.
    desktop_shortcuts() { find "$machine_desktop" "$user_desktop" -name 'Психологический тест.lnk'; }
    [[ -n $(desktop_shortcuts) ]] || fail "DESKTOP_SHORTCUT=1 made no desktop shortcut"
    local rebuilt=$work/rebuilt/proftest-$version-win64.msi
    mkdir -p "${rebuilt%/*}"
    scripts/windows/msi.sh "$version" "$rebuilt"
    (($(status_of msiexec /i "$rebuilt") == 0)) || fail "The MSI's upgrade failed"
    [[ -n $(desktop_shortcuts) ]] || fail "The MSI's upgrade lost the desktop shortcut"
    (($(status_of msiexec /x "$rebuilt") == 0)) || fail "The MSI's removal failed"
    nothing_left
}

cases=(nsis_then_msi msi_then_nsis same_version_msi older_nsis nsis_while_open msi_while_open
    user_then_machine machine_then_user quoted_folder windows_7 windows_8_1 desktop_shortcut)
(($# > 2)) && [[ $1 != --case ]] && cases=("${@:3}")

if [[ $1 == --case ]]; then
    name=$2
    fresh_prefix "$name"
    installer=$CASE_INSTALLER msi=$CASE_MSI
    "case_$name"
    wineserver --kill 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    exit 0
fi

# The pristine prefix, as session.sh makes the build's own.
(
    export WINEPREFIX=$pristine
    session_prefix >/dev/null
    wineserver --kill 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
)
rm -rf "$work"
mkdir -p "$work"
failed=()
run_case() { # run_case NAME: the case, once more if Wine hung in it
    local attempt
    for attempt in 1 2; do
        rm -f "$work/hung-$1"
        CASE_INSTALLER=$installer CASE_MSI=$msi "$0" --case "$1" && return 0
        WINEPREFIX=$work/prefix-$1 wineserver --kill 2>/dev/null || true
        [[ -e $work/hung-$1 ]] || return 1
        ((attempt == 2)) || echo "Deployment case $1: Wine hung; run again on a fresh prefix" >&2
    done
    return 1
}
for name in "${cases[@]}"; do
    started=$SECONDS
    if run_case "$name"; then
        echo "Deployment case $name: passed ($((SECONDS - started)) s)"
    else
        echo "Deployment case $name: FAILED ($((SECONDS - started)) s)" >&2
        failed+=("$name")
    fi
done
((${#failed[@]} == 0)) || fail "Deployment cases failed: ${failed[*]}"
echo "The packages found each other, refused what they must and left the program alone while it ran."
