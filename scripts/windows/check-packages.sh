#!/usr/bin/env bash
# The Windows files as built, read on Linux: check-packages.sh VERSION
# - no debug data in the deployed programs and DLLs, and each one's debug
#   file, with the link to it, in the debug zip;
# - the version information of proftest.exe, Uninstall.exe, NSIS's
#   uninstaller and the installer (pe-info.py), and the MSI's properties and
#   shortcut, in Russian, with the project's version;
# - the application manifests of proftest.exe and Uninstall.exe
#   (check-manifest.py), and what Uninstall.exe's elevation rests on;
# - the MSI's rules as its tables hold them: the launch conditions (Windows
#   10, no NSIS installation, no downgrade) with their Russian texts, the
#   searches they read, the upgrade that takes in its own version, the
#   custom action that waits for the program to be closed and its place,
#   the desktop shortcut's condition, the contacts, and the summary;
# - the signatures of every program and DLL and both installers, when
#   sign.sh signs: against PROFTEST_SIGN_CA, or the signing certificate
#   itself, or the system's certificate authorities; with their time stamps
#   when PROFTEST_SIGN_TIMESTAMP is set (against PROFTEST_SIGN_TSA_CA).
set -euo pipefail
# The texts compared are UTF-8, whatever the caller's locale (CI sets none).
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/../.."
version=$1
build=$PWD/build-windows
name=proftest-$version-win64
package=$build/package
work=$build/package-check
triplet=x86_64-w64-mingw32
failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/zip" "$work/debug" "$work/nsis"
(cd "$work/zip" && cmake -E tar xf "$package/$name.zip")
(cd "$work/debug" && cmake -E tar xf "$package/$name-debug.zip")
# The installer's files, NSIS's uninstaller among them (7-Zip reads NSIS).
7z x -y -o"$work/nsis" "$package/$name.exe" >/dev/null

while IFS= read -r binary; do
    relative=${binary#"$work/zip/$name/"}
    if grep -q ' \.debug_' <($triplet-objdump -h "$binary"); then
        fail "$relative carries debug data"
    fi
    rm -f "$work/link"
    $triplet-objcopy --dump-section .gnu_debuglink="$work/link" "$binary" "$work/copy" 2>/dev/null || true
    link=$(tr -d '\0' <"$work/link" 2>/dev/null | head -c 200 || true)
    [[ $link == "$(basename "$relative").debug"* ]] || fail "$relative has no link to its debug file"
    grep -q ' \.debug_info' <($triplet-objdump -h "$work/debug/$name-debug/$relative.debug" 2>/dev/null) ||
        fail "The debug zip has no debug data of $relative"
    cmp -s "$binary" "$work/nsis/$relative" || fail "The installer's $relative is not the zip's"
done < <(find "$work/zip/$name" -type f \( -name '*.exe' -o -name '*.dll' \) | sort)

# docs/windows.md names the DLLs beside the program: the folder's, no more.
documented=$(tr '\n' ' ' <docs/windows.md | sed -n 's/.*the Qt and MinGW DLLs it loads (\([^)]*\), found by.*/\1/p' |
    grep -o '`[^`]*`' | tr -d '`' | sort)
deployed=$(cd "$work/zip/$name" && find . -maxdepth 1 -name '*.dll' -printf '%f\n' | sed 's/\.dll$//' | sort)
[[ -n $documented && $documented == "$deployed" ]] ||
    fail "docs/windows.md names the DLLs $(echo $documented), the folder has $(echo $deployed)"

# Key=value lines that must all be in the version information of $1.
expect_version_info() {
    local file=$1 info line
    shift
    info=$(scripts/windows/pe-info.py "$file") || {
        fail "$file: no version information"
        return
    }
    for line in "FixedFileVersion=$version.0" "FileVersion=$version" "ProductVersion=$version" \
        'CompanyName=ГЭР «Солмарта»' 'ProductName=Proftest — психологический тест' "$@"; do
        grep -qxF "$line" <<<"$info" || fail "$(basename "$file"): no \"$line\" in its version information"
    done
}
expect_version_info "$work/zip/$name/proftest.exe" 'FileDescription=Психологический тест' \
    'OriginalFilename=proftest.exe'
expect_version_info "$work/nsis/Uninstall.exe" 'FileDescription=Удаление программы «Психологический тест»' \
    'OriginalFilename=Uninstall.exe'
expect_version_info "$work/nsis/uninstall/proftest-uninstall.exe" \
    'FileDescription=Установка и удаление программы «Психологический тест»'
expect_version_info "$package/$name.exe" 'FileDescription=Установка и удаление программы «Психологический тест»'

msi_property() { msiinfo export "$package/$name.msi" Property | sed -n "s/^$1\t//p" | tr -d '\r'; }
[[ $(msi_property ProductName) == 'Proftest — психологический тест' ]] || fail "The MSI's ProductName is \"$(msi_property ProductName)\""
[[ $(msi_property Manufacturer) == 'ГЭР «Солмарта»' ]] || fail "The MSI's Manufacturer is \"$(msi_property Manufacturer)\""
[[ $(msi_property ProductVersion) == "$version" ]] || fail "The MSI's ProductVersion is \"$(msi_property ProductVersion)\""
[[ $(msi_property ALLUSERS) == 1 ]] || fail "The MSI does not install per machine"
grep -q $'\tProftest|Психологический тест\t' <(msiinfo export "$package/$name.msi" Shortcut) ||
    fail "The MSI's shortcut is not \"Психологический тест\""

# The manifests. NSIS's uninstaller asks for the highest rights its user
# has, which an administrator's unelevated Uninstall.exe cannot start by
# CreateProcess: it falls back on the shell, which elevates.
scripts/windows/check-manifest.py "$work/zip/$name/proftest.exe" asInvoker --as-program || fail "proftest.exe's manifest"
scripts/windows/check-manifest.py "$work/nsis/Uninstall.exe" asInvoker --as-program || fail "Uninstall.exe's manifest"
scripts/windows/check-manifest.py "$work/nsis/uninstall/proftest-uninstall.exe" highestAvailable ||
    fail "NSIS's uninstaller's manifest"
grep -qx 'shell32.dll!ShellExecuteExW' <(scripts/windows/pe-info.py --imports "$work/nsis/Uninstall.exe") ||
    fail "Uninstall.exe cannot start the uninstaller elevated: it does not import ShellExecuteExW"

# The MSI's tables, one row a line, as msiinfo exports them.
msi_table() { msiinfo export "$package/$name.msi" "$1" | tail -n +4 | tr -d '\r'; }
expect_row() { # table, then the row's tab-separated fields, all of them
    local table=$1 row
    row=$(printf '%s\t' "${@:2}")
    grep -qxF "${row%$'\t'}" <(msi_table "$table") || fail "The MSI's $table has no row \"${row%$'\t'}\""
}
expect_row LaunchCondition 'Installed OR WINDOWS_BUILD >= 10240' \
    'Программа работает в Windows 10 и Windows 11; в этой версии Windows её установить нельзя.'
expect_row LaunchCondition 'Installed OR NOT (NSIS_INSTALLATION OR NSIS_USER_INSTALLATION)' \
    'Программа «Психологический тест» уже установлена на этом компьютере другим установщиком (proftest-…-win64.exe). Чтобы установить пакет MSI, сначала удалите её.'
expect_row LaunchCondition 'NOT WIX_DOWNGRADE_DETECTED' 'Уже установлена более новая версия программы. Чтобы установить эту версию, сначала удалите установленную.'
# Registry searches in the 64-bit view (type 2, raw, + 16): HKLM is 2, HKCU 1.
expect_row RegLocator WindowsBuild 2 'SOFTWARE\Microsoft\Windows NT\CurrentVersion' CurrentBuildNumber 18
expect_row RegLocator NsisForAllUsers 2 'Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest' UninstallString 18
expect_row RegLocator NsisForUser 1 'Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest' UninstallString 18
expect_row RegLocator DesktopShortcutInstalled 2 'Software\Proftest' DesktopShortcut 18
for search in WINDOWS_BUILD:WindowsBuild NSIS_INSTALLATION:NsisForAllUsers NSIS_USER_INSTALLATION:NsisForUser \
    DESKTOP_SHORTCUT:DesktopShortcutInstalled; do
    expect_row AppSearch "${search%%:*}" "${search#*:}"
done
# The same version is an upgrade (VersionMaxInclusive, 0x200, with
# MigrateFeatures), not a downgrade (no VersionMinInclusive).
upgrade_code=$(msi_property UpgradeCode)
expect_row Upgrade "${upgrade_code^^}" '' "$version" '' 513 '' WIX_UPGRADE_DETECTED
expect_row Upgrade "${upgrade_code^^}" "$version" '' '' 2 '' WIX_DOWNGRADE_DETECTED
# A DLL from the Binary table (1), immediate; after the upgrade is found and
# before InstallValidate, and so before RemoveExistingProducts.
expect_row CustomAction CheckProgramClosed 2049 ProgramClosed CheckProgramClosed ''
sequence() { msi_table InstallExecuteSequence | awk -F'\t' -v a="$1" '$1 == a { print $3 }'; }
closed=$(sequence CheckProgramClosed)
[[ -n $closed ]] && ((closed > $(sequence FindRelatedProducts) && closed > $(sequence LaunchConditions) &&
    closed < $(sequence InstallValidate) && closed < $(sequence RemoveExistingProducts))) ||
    fail "The MSI checks for the program at $closed, not between the upgrade's search and anything removed"
grep -qxF $'CheckProgramClosed\tInstalled OR WIX_UPGRADE_DETECTED\t'"$closed" <(msi_table InstallExecuteSequence) ||
    fail "The MSI's check for the program is not made for upgrades and removals"
msiinfo extract "$package/$name.msi" Binary.ProgramClosed >"$work/programclosed.dll" 2>/dev/null ||
    fail "The MSI has no custom action DLL"
grep -qx 'kernel32.dll!OpenMutexW' <(scripts/windows/pe-info.py --imports "$work/programclosed.dll") ||
    fail "The MSI's custom action does not look for the program's mutex"
grep -q ' CheckProgramClosed$' <($triplet-objdump -p "$work/programclosed.dll") ||
    fail "The MSI's custom action DLL does not export CheckProgramClosed"
grep -qP '^DesktopShortcut\t[^\t]*\tDesktopFolder\t[0-9]+\tDESKTOP_SHORTCUT=1\t' <(msi_table Component) ||
    fail "The MSI's desktop shortcut is not there only with DESKTOP_SHORTCUT=1"
telephone=$(sed -n 's/^PROFTEST_CONTACT_TELEPHONE:[A-Z]*=//p' "$build/CMakeCache.txt")
email=$(sed -n 's/^PROFTEST_CONTACT_EMAIL:[A-Z]*=//p' "$build/CMakeCache.txt")
for property in "ARPCONTACT|ГЭР «Солмарта», тел. $telephone, $email" "ARPHELPTELEPHONE|$telephone" \
    "ARPHELPLINK|mailto:$email" "ARPURLINFOABOUT|mailto:$email"; do
    [[ $(msi_property "${property%%|*}") == "${property#*|}" ]] ||
        fail "The MSI's ${property%%|*} is \"$(msi_property "${property%%|*}")\""
done
# The summary's strings are in its own codepage, which must be Cyrillic.
msiinfo extract "$package/$name.msi" $'\005SummaryInformation' >"$work/summary" || fail "The MSI has no summary"
codepage=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
section = struct.unpack_from("<I", data, 44)[0]
count = struct.unpack_from("<I", data, section + 4)[0]
for i in range(count):
    pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
    if pid == 1:
        print(struct.unpack_from("<H", data, section + offset + 4)[0])
' "$work/summary")
[[ $codepage == 1251 ]] || fail "The MSI's summary is in codepage $codepage, not 1251"
summary=$(msiinfo suminfo "$package/$name.msi" | iconv -f CP1251 -t UTF-8)
for line in 'Template: x64;1049' 'Author: ГЭР «Солмарта»' 'Subject: Proftest — психологический тест' \
    "Comments: Психологический тест для профориентации, версия $version: установка для всех пользователей компьютера."; do
    grep -qxF "$line" <<<"$summary" || fail "The MSI's summary has no \"$line\": $summary"
done

if scripts/windows/sign.sh --enabled; then
    # Against the system's certificate authorities where neither is given.
    ca=${PROFTEST_SIGN_CA:-${PROFTEST_SIGN_CERT:-/etc/ssl/certs/ca-certificates.crt}}
    timestamp=()
    [[ -z ${PROFTEST_SIGN_TIMESTAMP:-} ]] || timestamp=(-TSA-CAfile "${PROFTEST_SIGN_TSA_CA:-$ca}")
    mapfile -t signed < <(find "$work/zip/$name" -type f \( -name '*.exe' -o -name '*.dll' \) | sort)
    for file in "${signed[@]}" "$work/nsis/Uninstall.exe" "$work/programclosed.dll" \
        "$work/nsis/uninstall/proftest-uninstall.exe" "$package/$name.exe" "$package/$name.msi"; do
        osslsigncode verify -CAfile "$ca" "${timestamp[@]}" -in "$file" >"$work/verify.log" 2>&1 ||
            fail "$(basename "$file"): the signature does not verify: $(tail -n 3 "$work/verify.log")"
        if ((${#timestamp[@]})) && ! grep -q '^Timestamp Server Signature verification: ok' "$work/verify.log"; then
            fail "$(basename "$file"): no verified time stamp: $(grep -i timestamp "$work/verify.log" | head -n 3)"
        fi
    done
    echo "Signatures verified" >&2
fi

((failures == 0)) || exit 1
echo "Packages checked: stripped, with their debug data apart, version information in Russian" >&2
