#!/usr/bin/env bash
# The program's folder, build-windows/deploy/, made by "cmake --install" of
# build-windows/, and its packages, in build-windows/package/:
#   proftest-<version>-win64.exe        the NSIS installer
#   proftest-<version>-win64.msi        the MSI, for Group Policy (msi.sh)
#   proftest-<version>-win64.zip        the folder, to unpack and run anywhere
#   proftest-<version>-win64-debug.zip  the debug data of its programs and
#                                       DLLs, to read a crash report with
# The deployed programs and DLLs are stripped first, each keeping a link to
# its debug file; the programs and packages are signed when sign.sh has a
# certificate. Prints the version.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$PWD/build-windows
deploy=$build/deploy
package=$build/package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=proftest-$version-win64
triplet=x86_64-w64-mingw32
sign=$PWD/scripts/windows/sign.sh

# The folder afresh, as "cmake --install" makes it.
rm -rf "$deploy" "$package" "$build/debug"
cmake --install "$build" --prefix "$deploy" >/dev/null
mkdir -p "$package" "$build/debug/$name-debug"
before=$(du -sb "$deploy" | cut -f1)
while IFS= read -r binary; do
    relative=${binary#"$deploy"/}
    debug=$build/debug/$name-debug/$relative.debug
    mkdir -p "$(dirname "$debug")"
    $triplet-objcopy --only-keep-debug "$binary" "$debug"
    $triplet-strip --strip-debug --strip-unneeded "$binary"
    (cd "$(dirname "$debug")" && $triplet-objcopy --add-gnu-debuglink="$(basename "$debug")" "$binary")
done < <(find "$deploy" -type f \( -name '*.exe' -o -name '*.dll' \) | sort)
echo "Stripped: $((before / 1024)) KiB -> $(($(du -sb "$deploy" | cut -f1) / 1024)) KiB" >&2
echo "$before" >"$build/debug/unstripped-bytes"

# What the packages add: the NSIS installer's Uninstall.exe and the MSI's
# custom action.
uninstaller=$build/package-work/Uninstall.exe
msi_action=$build/package-work/programclosed.dll
rm -rf "$build/package-work"
mkdir -p "$build/package-work"
cp "$build/packaging/windows/Uninstall.exe" "$uninstaller"
cp "$build/packaging/windows/programclosed.dll" "$msi_action"
$triplet-strip --strip-unneeded "$uninstaller" "$msi_action"
# Every program and DLL of the folder: Windows checks a DLL's signature where
# a policy asks for it, as it does a program's.
mapfile -t binaries < <(find "$deploy" -type f \( -name '*.exe' -o -name '*.dll' \) | sort)
"$sign" "${binaries[@]}" "$uninstaller" "$msi_action"

zip_of() { # folder, the name it unpacks as, zip file
    rm -rf "$build/package-work/zip"
    mkdir -p "$build/package-work/zip"
    cp -a "$1" "$build/package-work/zip/$2"
    (cd "$build/package-work/zip" && cmake -E tar cf "$3" --format=zip "$2")
}
zip_of "$deploy" "$name" "$package/$name.zip"
zip_of "$build/debug/$name-debug" "$name-debug" "$package/$name-debug.zip"

# The installer; makensis signs its uninstaller and itself as it writes them.
sign_hooks=()
if "$sign" --enabled; then
    sign_hooks=(-DSIGN="$sign")
fi
scripts/windows/nsis.sh "$version" "$deploy" "$package/$name.exe" "${sign_hooks[@]}" >&2

scripts/windows/msi.sh "$version" "$package/$name.msi"
"$sign" "$package/$name.msi"

for file in "$package"/*; do
    printf 'Package: %s (%s KiB)\n' "$file" $(($(stat -c %s "$file") / 1024)) >&2
done
echo "$version"
