#!/usr/bin/env bash
# Builds the Debian package with CPack from a build folder that scripts/setup.sh
# has configured and built, then checks it: its control fields and dependencies,
# its contents, and the files it installs, unpacked into a throwaway root.
# Usage: scripts/check-package.sh [build-folder]   (default: build)
# Leaves the package in <build-folder>/package/; exits non-zero if a check fails.
# Installs what it uses that is missing: dpkg-dev (dpkg-shlibdeps), file
# (which CPack's DEB generator runs), binutils (readelf), desktop-file-utils,
# appstream, lintian, man-db and locales (a Russian locale of the check's
# own, in its throwaway folder, for man to choose the Russian page by).
# The package's times are SOURCE_DATE_EPOCH's, by default the last commit's,
# so that it builds the same each time; it is built twice to show it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/ensure-packages.sh"
ensure_packages cmake dpkg-dev file binutils desktop-file-utils appstream lintian man-db locales
build=${1:-$root/build}
[[ -f $build/CMakeCache.txt ]] || { echo "$build is not a configured build folder; run scripts/setup.sh" >&2; exit 1; }
build=$(cd "$build" && pwd)

app_id=ru.solmarta.proftest
icon_sizes=(16 32 48 64 128 256)
# The packages Depends must name: the fonts the layouts are measured in, Qt's
# Russian translation (loaded at start-up), the C and C++ run-time libraries,
# and (found below) the packages that hold each library the packaged program
# loads and the Qt platform plugin.
# libcups2 is loaded when printing, not linked.
wanted=(fonts-liberation fonts-urw-base35 qt6-translations-l10n libcups2 libc6 libstdc++6)

failures=0
checks=0
pass() { checks=$((checks + 1)); }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL: $*"; }
check() { # check <description> <command...>
    local what=$1
    shift
    if "$@"; then pass; else fail "$what"; fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Build the package, twice.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date -u -d "$(sed -n 's/.*<release [^>]*date="\([^"]*\)".*/\1/p' "$root/resources/freedesktop/$app_id.metainfo.xml" | head -n1)" +%s)
fi
export SOURCE_DATE_EPOCH
cmake --build "$build" --target proftest proftest_debian_doc
package() { # package <folder>: the one .deb cpack makes there
    rm -rf "$1"
    cpack --config "$build/CPackConfig.cmake" -B "$1" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; echo "cpack failed" >&2; exit 1; }
    local debs=("$1"/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "cpack made no single .deb in $1" >&2; exit 1; }
    echo "${debs[0]}"
}
out=$build/package
deb=$(package "$out")
# The second a moment later, its files touched meanwhile: only the epoch counts.
sleep 1
touch "$build/debian-doc/copyright" "$build/debian-doc/changelog.gz" \
    "$build/debian-doc/proftest.1.gz" "$build/debian-doc/ru/proftest.1.gz"
again=$(package "$tmp/again")

echo "== dpkg-deb --info $deb"
dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }

# Control fields.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)
email=$(cache PROFTEST_CONTACT_EMAIL)
check "Package is not proftest" test "$(field Package)" = proftest
check "Version $(field Version) is not $version" test "$(field Version)" = "$version"
check "Architecture $(field Architecture) is not $(dpkg --print-architecture)" \
    test "$(field Architecture)" = "$(dpkg --print-architecture)"
check "Section is not education" test "$(field Section)" = education
check "Maintainer \"$(field Maintainer)\" is not a name and <$email>" \
    grep -Eq "^[^<]+ <$email>\$" <<<"$(field Maintainer)"
check "Description has no extended description" test "$(field Description | wc -l)" -gt 1
check "Recommends \"$(field Recommends)\" does not name qt6-wayland, Qt's platform for Wayland" \
    grep -qw qt6-wayland <<<"$(field Recommends)"

# Dependencies: every clause is a package name with an optional version.
depends=$(field Depends)
mapfile -t clauses < <(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *$//' | grep .)
names=()
for clause in "${clauses[@]}"; do
    IFS='|' read -ra alternatives <<<"$clause"
    for alternative in "${alternatives[@]}"; do
        read -r name _ <<<"$alternative"
        names+=("$name")
    done
done
depends_on() { printf '%s\n' "${names[@]}" | grep -qxF "$1"; }

# The packages that hold the libraries the program loads, and its platform plugin.
owner() { # owner <file>: the installed package that holds it, its target or their /usr twins
    local file
    for file in "$1" "$(readlink -f "$1")"; do
        for file in "$file" "${file#/usr}" "/usr$file"; do
            dpkg-query -S "$file" 2>/dev/null | grep -v '^diversion' | head -n1 | cut -d: -f1 | grep . && return
        done
    done
    return 0
}
dpkg -x "$deb" "$tmp/root"
binary=$tmp/root/usr/bin/proftest
if [[ -x $binary ]]; then
    mapfile -t needed < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for library in "${needed[@]}"; do
        path=$(ldd "$binary" | awk -v lib="$library" '$1 == lib && $3 ~ /^\// { print $3 }')
        package=$([[ -n $path ]] && owner "$path" || true)
        if [[ -z $package ]]; then
            fail "no installed Debian package holds $library, which the program loads"
        else
            wanted+=("$package")
        fi
    done
    plugin=$(dpkg-query -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | head -n1 | cut -d: -f1 || true)
    if [[ -n $plugin ]]; then wanted+=("$plugin"); else fail "no installed package holds the Qt xcb platform plugin"; fi
    check "the unpacked program cannot find some library" bash -c "! ldd '$binary' | grep -q 'not found'"
fi
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | sort -u)
for package in "${wanted[@]}"; do
    check "Depends does not name $package" depends_on "$package"
done

# Every dependency is installed here in a version that satisfies it, so none is misspelt.
satisfied() { # satisfied <clause>: one of its alternatives is installed in a fitting version
    local alternative name relation version installed
    IFS='|' read -ra alternatives <<<"$1"
    for alternative in "${alternatives[@]}"; do
        read -r name relation version <<<"${alternative//[()]/ }"
        installed=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$name" 2>/dev/null) || continue
        [[ $installed == "installed "* ]] || continue
        [[ -z $relation ]] && return 0
        dpkg --compare-versions "${installed#installed }" "$relation" "$version" && return 0
    done
    return 1
}
for clause in "${clauses[@]}"; do
    check "dependency \"$clause\" is not satisfied on this system" satisfied "$clause"
done

# Debian's own checks, and the same bytes each time.
echo "== lintian $deb"
check "lintian reports errors or warnings" lintian --fail-on error,warning --info "$deb"
check "two builds of the package differ" cmp -s "$deb" "$again"

# Contents.
echo "== dpkg-deb --contents $deb"
dpkg-deb --contents "$deb" | tee "$tmp/contents"
expected=(
    usr/bin/proftest
    usr/share/applications/$app_id.desktop
    usr/share/metainfo/$app_id.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/$app_id.svg
    usr/share/doc/proftest/copyright
    usr/share/doc/proftest/changelog.gz
    usr/share/man/man1/proftest.1.gz
    usr/share/man/ru/man1/proftest.1.gz
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
awk '{ print $NF }' "$tmp/contents" | sed 's|^\./||' | grep -v '/$' | sort >"$tmp/files"
for file in "${expected[@]}"; do
    check "the package does not hold /$file" grep -qxF "$file" "$tmp/files"
done
check "the package holds files outside /usr" bash -c "! grep -v '^usr/' '$tmp/files'"
extra=$(printf '%s\n' "${expected[@]}" | sort | comm -13 - "$tmp/files" | sed 's|^|/|' | paste -sd' ')
check "the package holds unexpected files: $extra" test -z "$extra"

# The files, unpacked into the throwaway root.
check "/usr/bin/proftest is not an executable file" test -f "$binary" -a -x "$binary"
check "/usr/bin/proftest has a library search path" bash -c "! readelf -d '$binary' | grep -Eq '\((RPATH|RUNPATH)\)'"
check "/usr/bin/proftest is not stripped" bash -c "! readelf -S '$binary' | grep -q '\.symtab'"
png_size() { # png_size <file>: "<width>x<height>" from the PNG header
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in "${icon_sizes[@]}"; do
    icon=$tmp/root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    if [[ -f $icon ]]; then
        check "the ${size}x$size icon is $(png_size "$icon") pixels" test "$(png_size "$icon")" = "${size}x$size"
    fi
done
svg=$tmp/root/usr/share/icons/hicolor/scalable/apps/$app_id.svg
if [[ -f $svg ]]; then
    check "the scalable icon is not SVG" grep -q '<svg' "$svg"
fi
desktop=$tmp/root/usr/share/applications/$app_id.desktop
if [[ -f $desktop ]]; then
    desktop_key() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
    validated() { # desktop-file-validate reports even warnings with success
        local report
        report=$(desktop-file-validate "$desktop") && [[ -z $report ]] || { echo "$report"; return 1; }
    }
    check "desktop-file-validate reports problems" validated
    check "the desktop entry runs $(desktop_key Exec), not the packaged proftest" test "$(desktop_key Exec)" = proftest
    check "the desktop entry's icon $(desktop_key Icon) is not the packaged one" test "$(desktop_key Icon)" = "$app_id"
    check "the desktop entry has no Russian name" grep -q '^Name\[ru\]=' "$desktop"
    check "the desktop entry has no Russian comment" grep -q '^Comment\[ru\]=' "$desktop"
    check "the desktop entry is not in the Education category" grep -Eq '^Categories=(.*;)?Education;' "$desktop"
fi
doc=$tmp/root/usr/share/doc/proftest
if [[ -f $doc/changelog.gz ]]; then
    check "the changelog's newest entry is not version $version" \
        grep -qxF "proftest ($version) unstable; urgency=medium" <(zcat "$doc/changelog.gz" | head -n1)
fi
if [[ -f $doc/copyright ]]; then
    check "the copyright file is not in the machine-readable format" \
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
    check "the copyright file does not give the program's terms" grep -q '^License: Proftest$' "$doc/copyright"
fi
# The manual pages: rendered without a complaint from groff, each naming
# every option that the packaged program's --help names.
help_options=$(env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --help | sed -n 's/^  \(-[a-z-]*\).*/\1/p')
for page in usr/share/man/man1/proftest.1.gz usr/share/man/ru/man1/proftest.1.gz; do
    [[ -f $tmp/root/$page ]] || continue
    rendered() {
        local warnings
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tmp/root/$page" >"$tmp/page.txt" 2>"$tmp/page.err" || return 1
        warnings=$(cat "$tmp/page.err")
        [[ -z $warnings ]] || { echo "$warnings"; return 1; }
    }
    check "man -l /$page fails or warns" rendered
    for option in $help_options; do
        check "/$page does not name $option" grep -qe "$option" "$tmp/page.txt"
    done
done
# "man proftest" finds the page of the reader's language: Russian under a
# Russian locale, English otherwise.
mkdir -p "$tmp/locale"
if localedef -i ru_RU -f UTF-8 "$tmp/locale/ru_RU.UTF-8" 2>"$tmp/localedef.err" || [[ -d $tmp/locale/ru_RU.UTF-8 ]]; then
    found_page() { # found_page <locale>: the page "man proftest" shows there
        LOCPATH=$tmp/locale LC_ALL=$1 MANPATH=$tmp/root/usr/share/man man -w proftest 2>/dev/null
    }
    check "man proftest under ru_RU.UTF-8 is not the Russian page" \
        test "$(found_page ru_RU.UTF-8)" = "$tmp/root/usr/share/man/ru/man1/proftest.1.gz"
    check "man proftest under C.UTF-8 is not the English page" \
        test "$(found_page C.UTF-8)" = "$tmp/root/usr/share/man/man1/proftest.1.gz"
else
    fail "no Russian locale could be made for man: $(cat "$tmp/localedef.err")"
fi
tree_validated() {
    local report
    report=$(appstreamcli validate-tree --no-net --strict "$tmp/root") || { echo "$report"; return 1; }
}
check "appstreamcli validate-tree reports problems" tree_validated

echo "== Summary"
echo "Package:  $deb ($(field Package) $(field Version) $(field Architecture), $(stat -c %s "$deb") bytes)"
echo "Depends:  $depends"
echo "Needed:   ${wanted[*]}"
echo "Files:    $(wc -l <"$tmp/files"), unpacked and checked in a throwaway root"
if ((failures)); then
    echo "Checks:   $failures of $checks failed"
    exit 1
fi
echo "Checks:   all $checks passed"
