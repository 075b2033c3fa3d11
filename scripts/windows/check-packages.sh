#!/usr/bin/env bash
# The Windows files as built, read on Linux: check-packages.sh VERSION
# - no debug data in the deployed programs and DLLs, and each one's debug
#   file, with the link to it, in the debug zip;
# - the version information of proftest.exe, Uninstall.exe, NSIS's
#   uninstaller and the installer (pe-info.py), and the MSI's properties and
#   shortcut, in Russian, with the project's version;
# - the signatures of the programs and both installers, when sign.sh signs:
#   against PROFTEST_SIGN_CA, or the signing certificate itself, or the
#   system's certificate authorities.
set -euo pipefail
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
    if $triplet-objdump -h "$binary" | grep -q ' \.debug_'; then
        fail "$relative carries debug data"
    fi
    rm -f "$work/link"
    $triplet-objcopy --dump-section .gnu_debuglink="$work/link" "$binary" "$work/copy" 2>/dev/null || true
    link=$(tr -d '\0' <"$work/link" 2>/dev/null | head -c 200 || true)
    [[ $link == "$(basename "$relative").debug"* ]] || fail "$relative has no link to its debug file"
    $triplet-objdump -h "$work/debug/$name-debug/$relative.debug" 2>/dev/null | grep -q ' \.debug_info' ||
        fail "The debug zip has no debug data of $relative"
    cmp -s "$binary" "$work/nsis/$relative" || fail "The installer's $relative is not the zip's"
done < <(find "$work/zip/$name" -type f \( -name '*.exe' -o -name '*.dll' \) | sort)

# Key=value lines that must all be in the version information of $1.
expect_version_info() {
    local file=$1 info line
    shift
    info=$(scripts/windows/pe-info.py "$file") || {
        fail "$file: no version information"
        return
    }
    for line in "FixedFileVersion=$version.0" "FileVersion=$version" "ProductVersion=$version" \
        'CompanyName=ГЭР "Солмарта"' 'ProductName=Proftest — психологический тест' "$@"; do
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
[[ $(msi_property Manufacturer) == 'ГЭР "Солмарта"' ]] || fail "The MSI's Manufacturer is \"$(msi_property Manufacturer)\""
[[ $(msi_property ProductVersion) == "$version" ]] || fail "The MSI's ProductVersion is \"$(msi_property ProductVersion)\""
[[ $(msi_property ALLUSERS) == 1 ]] || fail "The MSI does not install per machine"
msiinfo export "$package/$name.msi" Shortcut | grep -q $'\tProftest|Психологический тест\t' ||
    fail "The MSI's shortcut is not \"Психологический тест\""

if scripts/windows/sign.sh --enabled; then
    # Against the system's certificate authorities where neither is given.
    ca=${PROFTEST_SIGN_CA:-${PROFTEST_SIGN_CERT:-/etc/ssl/certs/ca-certificates.crt}}
    for file in "$work/zip/$name/proftest.exe" "$work/nsis/Uninstall.exe" \
        "$work/nsis/uninstall/proftest-uninstall.exe" "$package/$name.exe" "$package/$name.msi"; do
        osslsigncode verify -CAfile "$ca" -in "$file" >"$work/verify.log" 2>&1 ||
            fail "$(basename "$file"): the signature does not verify: $(tail -n 3 "$work/verify.log")"
    done
    echo "Signatures verified" >&2
fi

((failures == 0)) || exit 1
echo "Packages checked: stripped, with their debug data apart, version information in Russian" >&2
