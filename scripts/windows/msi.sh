#!/usr/bin/env bash
# The MSI of build-windows/deploy/: msi.sh VERSION OUTPUT.msi [FOLDER]
# packaging/windows/proftest.wxs with a component for each file of the
# folder and the custom action DLL that package.sh left in
# build-windows/package-work/, built by msitools' wixl. wixl cannot carry
# Cyrillic in the tables (msitools 0.101 leaves such strings empty, or
# crashes): the database gets the Windows Cyrillic codepage and msibuild sets
# the Russian strings afterwards, and the summary. What wixl 0.101 ignores
# (AllowSameVersionUpgrades, a component's condition, the place of a custom
# action) is set in the tables afterwards as well.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$1 output=$(realpath -m "$2")
build=$PWD/build-windows
folder=${3:-$build/deploy}
work=$build/msi
action=$build/package-work/programclosed.dll
[[ -f $action ]] || {
    echo "No $action: package.sh makes it" >&2
    exit 1
}
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
telephone=$(cache_value PROFTEST_CONTACT_TELEPHONE)
email=$(cache_value PROFTEST_CONTACT_EMAIL)
rm -rf "$work"
mkdir -p "$work"

# A component for each file, under INSTALLDIR, folder by folder.
xml_escaped() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/"/\&quot;/g' <<<"$1"; }
n=0
{
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
    echo '<DirectoryRef Id="INSTALLDIR">'
    while IFS= read -r dir; do
        [[ $dir == . ]] || echo "<Directory Id=\"dir$((++n))\" Name=\"$(xml_escaped "${dir#./}")\">"
        while IFS= read -r file; do
            echo "<Component Id=\"file$((++n))\" Guid=\"*\" Win64=\"yes\">"
            echo "  <File Id=\"file$n\" KeyPath=\"yes\" Source=\"$(xml_escaped "deploy/${file#./}")\"/>"
            echo '</Component>'
        done < <(cd "$folder" && find "$dir" -mindepth 1 -maxdepth 1 -type f | sort)
        [[ $dir == . ]] || echo '</Directory>'
    done < <(cd "$folder" && find . -type d | sort)
    echo '</DirectoryRef>'
    echo '</Fragment></Wix>'
} >"$work/files.wxs"
{
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment><ComponentGroup Id="Files">'
    grep -o '<Component Id="file[0-9]*"' "$work/files.wxs" | sed 's|<Component \(.*\)|<ComponentRef \1/>|'
    echo '</ComponentGroup></Fragment></Wix>'
} >"$work/group.wxs"
cp resources/proftest.ico "$work/proftest.ico"
cp "$action" "$work/programclosed.dll"
ln -s "$folder" "$work/deploy"
cp packaging/windows/proftest.wxs "$work/"
(cd "$work" && wixl -a x64 -D Version="$version" -D Icon=proftest.ico -D ProgramClosed=programclosed.dll \
    -D Telephone="$telephone" -D Email="$email" -o "$output" proftest.wxs files.wxs group.wxs)

# The Russian texts. msibuild's SQL takes them as UTF-8 and stores them in the
# database's codepage, 1251, which Windows shows whatever its own language.
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
(cd "$work" && msibuild "$output" -i _ForceCodepage.idt)
upgrade_code=$(msiinfo export "$output" Property | sed -n 's/^UpgradeCode\t//p' | tr -d '\r')
queries=(
    "UPDATE Property SET Value='Proftest — психологический тест' WHERE Property='ProductName'"
    "UPDATE Property SET Value='ГЭР «Солмарта»' WHERE Property='Manufacturer'"
    "UPDATE Property SET Value='ГЭР «Солмарта», тел. $telephone, $email' WHERE Property='ARPCONTACT'"
    # A file name: the 8.3 name, then the long one.
    "UPDATE Shortcut SET Name='Proftest|Психологический тест' WHERE Shortcut='ProgramShortcut'"
    "UPDATE Shortcut SET Name='Proftest|Психологический тест' WHERE Shortcut='DesktopShortcut'"
    "UPDATE LaunchCondition SET Description='Уже установлена более новая версия программы. Чтобы установить эту версию, сначала удалите установленную.' WHERE Condition='NOT WIX_DOWNGRADE_DETECTED'"
    "UPDATE LaunchCondition SET Description='Программа работает в Windows 10 и Windows 11; в этой версии Windows её установить нельзя.' WHERE Condition='Installed OR WINDOWS_BUILD >= 10240'"
    "UPDATE LaunchCondition SET Description='Программа «Психологический тест» уже установлена на этом компьютере другим установщиком (proftest-…-win64.exe). Чтобы установить пакет MSI, сначала удалите её.' WHERE Condition='Installed OR NOT (NSIS_INSTALLATION OR NSIS_USER_INSTALLATION)'"
    # A rebuild of the same version (a new product code) replaces the one
    # installed rather than going beside it: the upgrade's range includes
    # its own version. Attributes is part of the row's key.
    "DELETE FROM Upgrade WHERE ActionProperty='WIX_UPGRADE_DETECTED'"
    "INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty) VALUES ('${upgrade_code^^}', '$version', 513, 'WIX_UPGRADE_DETECTED')"
    # Once the upgrade is known and before anything is removed.
    "UPDATE InstallExecuteSequence SET Sequence=1390 WHERE Action='CheckProgramClosed'"
    "UPDATE Component SET Condition='DESKTOP_SHORTCUT=1' WHERE Component='DesktopShortcut'"
    # Given on the command line to an installation that runs elevated.
    "UPDATE Property SET Value='WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;DESKTOP_SHORTCUT' WHERE Property='SecureCustomProperties'"
)
for query in "${queries[@]}"; do
    msibuild "$output" -q "$query"
done

# The summary, as Windows' file properties and deployment tools show it, in
# the Windows Cyrillic codepage: x64 and Russian (wixl writes 1033 whatever
# Languages says), with the publisher and a word on the package.
{
    printf 'PropertyId\tValue\r\ni2\tl255\r\n_SummaryInformation\tPropertyId\r\n'
    printf '1\t1251\r\n'
    printf '3\tProftest — психологический тест\r\n'
    printf '4\tГЭР «Солмарта»\r\n'
    printf '6\tПсихологический тест для профориентации, версия %s: установка для всех пользователей компьютера.\r\n' "$version"
    printf '7\tx64;1049\r\n'
} | iconv -f UTF-8 -t CP1251 >"$work/_SummaryInformation.idt"
(cd "$work" && msibuild "$output" -i _SummaryInformation.idt)
