#!/usr/bin/env bash
# The MSI of build-windows/deploy/: msi.sh VERSION OUTPUT.msi [FOLDER]
# packaging/windows/proftest.wxs with a component for each file of the
# folder, built by msitools' wixl. wixl cannot carry Cyrillic in the tables
# (msitools 0.101 leaves such strings empty, or crashes): the database gets
# the Windows Cyrillic codepage and msibuild sets the Russian strings
# afterwards.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$1 output=$2
build=$PWD/build-windows
folder=${3:-$build/deploy}
work=$build/msi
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
ln -s "$folder" "$work/deploy"
cp packaging/windows/proftest.wxs "$work/"
(cd "$work" && wixl -a x64 -D Version="$version" -D Icon=proftest.ico \
    -o "$output" proftest.wxs files.wxs group.wxs)

# The Russian texts. msibuild's SQL takes them as UTF-8 and stores them in the
# database's codepage, 1251, which Windows shows whatever its own language.
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
(cd "$work" && msibuild "$output" -i _ForceCodepage.idt)
russian=(
    "UPDATE Property SET Value='Proftest — психологический тест' WHERE Property='ProductName'"
    "UPDATE Property SET Value='ГЭР \"Солмарта\"' WHERE Property='Manufacturer'"
    # A file name: the 8.3 name, then the long one.
    "UPDATE Shortcut SET Name='Proftest|Психологический тест' WHERE Shortcut='ProgramShortcut'"
    "UPDATE LaunchCondition SET Description='Уже установлена более новая версия программы.' WHERE Condition='NOT WIX_DOWNGRADE_DETECTED'"
)
for query in "${russian[@]}"; do
    msibuild "$output" -q "$query"
done
