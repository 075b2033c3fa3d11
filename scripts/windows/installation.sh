# Sourced by check-installed.sh and check-installer.sh: where the NSIS
# installer puts the program for all users, and checks of an installation's
# uninstall key and of its waited-for silent uninstallation. Needs $build and
# session.sh.

fail() {
    echo "$*" >&2
    exit 1
}

installed="$WINEPREFIX/drive_c/Program Files/Proftest"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Proftest"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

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
Publisher|"ГЭР «Солмарта»"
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

