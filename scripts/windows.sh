#!/usr/bin/env bash
# The Windows program, built, packaged and tested on Debian:
#   scripts/windows.sh          installs what is missing, builds Qt for MinGW
#                               once (into a cache outside the work tree),
#                               cross-builds the program and its tests into
#                               build-windows/, assembles build-windows/deploy/,
#                               makes the installer and the zip in
#                               build-windows/package/, runs the test suite
#                               under Wine, then installs the installer into
#                               the Wine prefix and starts the program from it.
#   scripts/windows.sh --run    starts the deployed program under Wine on the
#                               current display (after a full run).
#   scripts/windows.sh --qt     only makes sure the cross Qt is built.
#
# Qt for MinGW is built from Debian's own qt6-base source package, the same
# version as the host's Qt (whose tools it uses). Where the machine has no
# deb-src entries, the script adds some, mirroring the existing Debian
# entries, in /etc/apt/sources.list.d/proftest-deb-src.sources (remove that
# file to undo) and runs apt-get update. Nothing else of the system's package
# sources changes.
#
# The cache is /var/cache/proftest (when writable, else ~/.cache/proftest, or
# $PROFTEST_CACHE); the Qt in it is named after the qt6-base version and a hash
# of its configure options and toolchain file, so a change of either builds a
# new one. The build takes about 5 minutes on 15 cores, 22 on 2.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh

mode=all
case "${1:-}" in
"") ;;
--run) mode=run ;;
--qt) mode=qt ;;
-h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 0
    ;;
*)
    echo "usage: $0 [--run | --qt | --help]" >&2
    exit 2
    ;;
esac

repo=$PWD
build=$repo/build-windows
deploy=$build/deploy

# ---------------------------------------------------------------------------
# Qt for MinGW

qt_configure_options=(
    -release -shared -xplatform win32-g++ -qt-host-path /usr
    -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-openssl -no-pkg-config
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-zstd
    # Debian's source leaves out src/3rdparty/wintab.
    -no-feature-tabletevent
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-doubleconversion -qt-freetype
)

cache_root() {
    if [[ -n ${PROFTEST_CACHE:-} ]]; then
        echo "$PROFTEST_CACHE"
    elif mkdir -p /var/cache/proftest 2>/dev/null && [[ -w /var/cache/proftest ]]; then
        echo /var/cache/proftest
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/proftest"
    fi
}

# Adds deb-src twins of the enabled Debian entries of this release, in a file
# of its own, when apt knows no source of qt6-base.
ensure_qt_source_entries() {
    apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base$' && return 0
    local codename list=/etc/apt/sources.list.d/proftest-deb-src.sources
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "Qt's source is needed and apt has no deb-src entries for it:"
    echo "  adding $list (deb-src twins of the machine's Debian $codename entries),"
    echo "  then apt-get update. Remove that file to undo."
    {
        # deb822 files: every stanza of type deb for a suite of this release.
        for file in /etc/apt/sources.list.d/*.sources; do
            [[ -e $file && $file != "$list" ]] || continue
            awk -v codename="$codename" '
                function flush() {
                    if (isdeb && suite) { print "Types: deb-src"; printf "%s", rest; print "" }
                    isdeb = 0; suite = 0; rest = ""
                }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { flush(); next }
                /^Types:/ { isdeb = ($0 ~ /[ \t]deb([ \t]|$)/); next }
                /^Enabled:[ \t]*no/ { isdeb = 0 }
                /^Suites:/ { suite = ($0 ~ ("[ \t]" codename "([-/ \t]|$)")) }
                { rest = rest $0 "\n" }
                END { flush() }' "$file"
        done
        # One-line lists, rewritten in deb822.
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [[ -e $file ]] || continue
            awk -v codename="$codename" '
                $1 == "deb" {
                    options = ""; i = 2
                    if ($2 ~ /^\[/) {
                        while (i <= NF) { options = options " " $i; if ($i ~ /\]$/) break; i++ }
                        i++
                    }
                    if ($(i + 1) !~ ("^" codename "([-/]|$)")) next
                    print "Types: deb-src"; print "URIs: " $i; print "Suites: " $(i + 1)
                    components = ""; for (j = i + 2; j <= NF; j++) components = components " " $j
                    print "Components:" components
                    if (options ~ /signed-by=/) {
                        sub(/.*signed-by=/, "", options); sub(/[ \]].*/, "", options)
                        print "Signed-By: " options
                    }
                    print ""
                }' "$file"
        done
    } | "${sudo[@]}" tee "$list" >/dev/null
    if [[ ! -s $list ]]; then
        "${sudo[@]}" rm -f "$list"
        echo "No Debian $codename entries found to mirror; add a deb-src entry for qt6-base." >&2
        exit 1
    fi
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
}

# Sets qt_dir, qt_prefix and qt_toolchain to the cached Qt, building it first
# if it is not there.
ensure_qt() {
    local cache version key
    cache=$(cache_root)
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    key=$({
        printf '%s\n' "${qt_configure_options[@]}"
        cat cmake/mingw-w64-x86_64.cmake
    } | sha256sum | cut -c1-12)
    qt_dir=$cache/qt-mingw-$version-$key
    qt_prefix=$qt_dir/qt
    qt_toolchain=$qt_dir/mingw-w64-x86_64.cmake
    [[ -e $qt_dir/complete ]] && {
        echo "Cross Qt: $qt_dir"
        return 0
    }

    mkdir -p "$cache"
    # Another run (another work tree) may be building the same Qt.
    exec 9>"$cache/qt-build.lock"
    flock 9
    if [[ -e $qt_dir/complete ]]; then
        exec 9>&-
        echo "Cross Qt: $qt_dir"
        return 0
    fi
    echo "Building Qt $version for MinGW in $qt_dir (one time)"
    rm -rf "$qt_dir"
    mkdir -p "$qt_dir/source" "$qt_dir/build"
    # The Qt build refers to its toolchain file by absolute path: it stays here.
    cp cmake/mingw-w64-x86_64.cmake "$qt_toolchain"
    ensure_qt_source_entries
    (cd "$qt_dir/source" && apt-get source -q "qt6-base=$version" >download.log 2>&1) || {
        cat "$qt_dir/source/download.log" >&2
        exit 1
    }
    local source
    source=$(find "$qt_dir/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    (
        cd "$qt_dir/build"
        "$source/configure" -prefix "$qt_prefix" "${qt_configure_options[@]}" -- \
            -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 || {
            tail -n 60 configure.log >&2
            exit 1
        }
        cmake --build . --parallel >build.log 2>&1 || {
            tail -n 60 build.log >&2
            exit 1
        }
        cmake --install . >install.log 2>&1
    )
    # The source and build trees (about 1.2 GB) are not needed any more.
    rm -rf "$qt_dir/source" "$qt_dir/build"
    touch "$qt_dir/complete"
    exec 9>&-
    echo "Cross Qt: $qt_dir"
}

build_packages=(cmake ninja-build g++ qt6-base-dev dpkg-dev xz-utils
    g++-mingw-w64-x86-64-posix mingw-w64-tools nsis
    qt6-translations-l10n fonts-urw-base35 fonts-liberation)

if [[ $mode == qt ]]; then
    ensure_packages "${build_packages[@]}"
    ensure_qt
    exit 0
fi

# ---------------------------------------------------------------------------
# Wine: a prefix of the build's own, on a display of its own

wine_packages=(wine wine64 xvfb xauth x11-utils openbox xdotool imagemagick
    cups printer-driver-cups-pdf poppler-utils)

export WINEPREFIX=$build/wine
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Makes the prefix look like a stock Windows desktop. Wine would offer every
# face of this machine as a Windows font (the URW Bookman faces among them):
# it sees Liberation only, whose Liberation Sans stands in for Windows' Arial,
# of the same widths, and its own faces. Bookman Old Style is not a Windows
# face: the program brings its own. Text is antialiased, as on Windows.
prepare_prefix() {
    local liberation
    liberation=$(fc-match -f '%{file}' 'Liberation Sans')
    [[ $liberation == */LiberationSans* ]] || {
        echo "Liberation Sans is not installed (package fonts-liberation)" >&2
        exit 1
    }
    mkdir -p "$build"
    cat >"$build/wine-fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>${liberation%/*}</dir>
  <cachedir>$build/wine-fonts-cache</cachedir>
</fontconfig>
CONF
    export FONTCONFIG_FILE=$build/wine-fonts.conf
    fc-cache >/dev/null
    # Wine keeps the faces it found when it made the prefix.
    if [[ -f $WINEPREFIX/system.reg ]] && ! cmp -s "$FONTCONFIG_FILE" "$WINEPREFIX/proftest-fonts.conf"; then
        wineserver --kill 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        echo "Making the Wine prefix $WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver --wait
        cp "$FONTCONFIG_FILE" "$WINEPREFIX/proftest-fonts.conf"
    fi
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 2 /f >/dev/null
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 1 /f >/dev/null
}

# A Unix path as Wine's Z: drive sees it.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

if [[ $mode == run ]]; then
    [[ -x $deploy/proftest.exe ]] || {
        echo "No $deploy/proftest.exe: run scripts/windows.sh first" >&2
        exit 1
    }
    [[ -n ${DISPLAY:-} ]] || {
        echo "No DISPLAY to show the program on" >&2
        exit 1
    }
    ensure_packages wine wine64
    prepare_prefix
    # Here the printers are those of this machine's print system.
    exec wine "$(windows_path "$deploy/proftest.exe")"
fi

ensure_packages "${build_packages[@]}" "${wine_packages[@]}"
ensure_qt

# ---------------------------------------------------------------------------
# The program and its tests

toolchain=$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake
if [[ -f $build/CMakeCache.txt ]] && ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$build/CMakeCache.txt"; then
    echo "build-windows/ was made with another Qt: configuring it afresh"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
"$qt_prefix/bin/qt-cmake" -S . -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DPROFTEST_USE_CUPS=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build "$build"

rm -rf "$deploy"
cmake --install "$build" --prefix "$deploy" >/dev/null
echo "Deployed: $deploy"

rm -rf "$build/package"
(cd "$build" && cpack -B "$build/package" >/dev/null)
rm -rf "$build/package/_CPack_Packages"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
installer=$build/package/proftest-$version-win64.exe
for package in "$installer" "$build/package/proftest-$version-win64.zip"; do
    [[ -f $package ]] || {
        echo "CPack made no $package" >&2
        exit 1
    }
    echo "Package: $package"
done

# ---------------------------------------------------------------------------
# Under Wine: the test suite, then the installer

program=
cleanup() {
    # Everything, whatever has already ended.
    set +e
    [[ -n $program ]] && kill "$program" 2>/dev/null
    wineserver --kill 2>/dev/null
    kill "${wm:-}" "${xvfb:-}" 2>/dev/null
}
trap cleanup EXIT

# The host's print queues stay out of the prefix: Wine would list them as
# Windows printers.
export CUPS_SERVER=$build/no-print-server
export XDG_RUNTIME_DIR=$build/xdg-runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Xvfb picks a free display and writes its number.
rm -f "$build/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp 8>"$build/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [[ -s $build/display ]] && break
    sleep 0.1
done
export DISPLAY=:$(<"$build/display")
openbox >/dev/null 2>&1 &
wm=$!

# Whatever an interrupted run left running in the prefix would hold up this one.
wineserver --kill 2>/dev/null || true
prepare_prefix
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The installer, silently, as an administrator would; twice, as the second
# time replaces the installation of the first (it uninstalls it first).
wine "$(windows_path "$installer")" /S
wineserver --wait
wine "$(windows_path "$installer")" /S
wineserver --wait
installed="$WINEPREFIX/drive_c/Program Files/Proftest"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Proftest"
for file in "$installed/proftest.exe" "$installed/Uninstall.exe" "$installed/qt.conf" \
    "$installed/fonts/URWBookman-Demi.otf" "$menu/Психологический тест.lnk" "$menu/Uninstall.lnk"; do
    [[ -f $file ]] || {
        echo "The installer did not make $file" >&2
        exit 1
    }
done

# Prints the id of the first visible window whose title matches $1, waiting
# up to 60 s; fails if there is none. (Windows that Wine makes and drops while
# a program starts can vanish under xdotool's feet.)
wait_for_window() {
    local id
    for _ in $(seq 120); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n $id ]] && {
            echo "$id"
            return 0
        }
        sleep 0.5
    done
    return 1
}

# Rates all 100 statements from the keyboard, as a user can: statement n gets
# (7 n) mod 11. Exit has the focus at start, and Tab reaches Next. A button
# takes a released Space as a click only once no repeat of the key follows,
# within 50 ms; then Next shows the first statement and hands the focus to
# the track bar, where Enter presses Next.
answer_all() {
    xdotool windowactivate --sync "$1"
    xdotool key --delay 20 Tab space sleep 0.1
    local item steps
    for item in $(seq 100); do
        xdotool key --delay 5 Home
        steps=$((item * 7 % 11))
        ((steps == 0)) || xdotool key --delay 2 $(printf 'Right %.0s' $(seq "$steps"))
        xdotool key --delay 5 Return sleep 0.1
    done
}

# Clicks the middle of a control, given by its rectangle in the window.
click_control() { # window x y width height
    xdotool mousemove --window "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1
}

# Exit of the questionnaire (at 440, 288 and 137 x 33) ends the program.
end_by_exit() {
    xdotool windowactivate --sync "$window"
    click_control "$window" 440 288 137 33
    if ! timeout 30 tail --pid="$program" -f /dev/null; then
        echo "The program did not end on Exit" >&2
        exit 1
    fi
    program=
}

results_title='^ГЭР "Солмарта"\.По всем вопросам'
# The application's title: the program file's name as it is spelt.
error_box_title='^proftest$'

# 1. As a user starts it, from its Start-menu entry, on a machine without
#    printers: the questionnaire's window and title; a pass; Printout reports
#    that there is no printer, and the program goes on.
title='Психологический тест - Тэмвар&Дорфеш  ГЭР "Солмарта". 19/04/01'
wine start /wait "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Proftest\\Психологический тест.lnk" &
program=$!
window=$(wait_for_window "^Психологический тест - ") || {
    echo "The installed program opened no questionnaire window" >&2
    exit 1
}
shown=$(xdotool getwindowname "$window")
[[ $shown == "$title" ]] || {
    echo "The questionnaire's title is \"$shown\", not \"$title\"" >&2
    exit 1
}
sleep 1
import -window "$window" -frame "$build/questionnaire.png"
echo "Installed program started: \"$shown\" (picture: $build/questionnaire.png)"

answer_all "$window"
results=$(wait_for_window "$results_title") || {
    echo "No results window after the 100th statement" >&2
    exit 1
}
xdotool windowactivate --sync "$results"
click_control "$results" 8 400 121 33    # Result
click_control "$results" 712 448 105 33  # Printout
box=$(wait_for_window "$error_box_title") || {
    echo "Printout without a printer showed no error box" >&2
    exit 1
}
xdotool windowactivate --sync "$box" key Return
sleep 1
if xdotool search --onlyvisible --name "$error_box_title" >/dev/null 2>&1; then
    echo "The error box did not close on Enter" >&2
    exit 1
fi
echo "Printout without a printer: error box shown and closed"

end_by_exit

# 2. Printing, where Wine reaches a print server: a scheduler of this run's
#    own, with a cups-pdf queue (the Linux print tests' fixture, tests/cups),
#    which Wine offers to the program as its default Windows printer.
print_root=$(mktemp -d /tmp/proftest-print.XXXXXX)
cupsd_pid=
stop_print_server() {
    set +e
    if [[ -n $cupsd_pid ]]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null || true
    fi
    rm -rf "$print_root"
}
trap 'cleanup; stop_print_server' EXIT
chmod 755 "$print_root"
mkdir -p "$print_root"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log,pdf-spool,pdf-tmp,out}
sed "s|@ROOT@|$print_root|g" tests/cups/cupsd.conf.in >"$print_root/etc/cupsd.conf"
sed "s|@ROOT@|$print_root|g" tests/cups/cups-files.conf.in >"$print_root/etc/cups-files.conf"
{
    cat /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    sed -e 's|@OUT@|out|' -e 's|@SPOOL@|pdf-spool|' -e 's|@TMP@|pdf-tmp|' -e 's|@LOG@|log|' \
        tests/cups/cups-pdf-options.ppd.in
} >"$print_root/PDF.ppd"
# cups-pdf's folders are relative to the scheduler's working folder.
(cd "$print_root" && exec /usr/sbin/cupsd -f -c "$print_root/etc/cupsd.conf" \
    -s "$print_root/etc/cups-files.conf" >log/cupsd.out 2>&1) &
cupsd_pid=$!
for _ in $(seq 100); do
    [[ -S $print_root/cups.sock ]] && break
    sleep 0.1
done
# lpadmin warns that PPD files are deprecated.
if ! lpadmin -h "$print_root/cups.sock" -p PDF -E -v cups-pdf:/ -P "$print_root/PDF.ppd" 2>/dev/null ||
    ! lpadmin -h "$print_root/cups.sock" -d PDF; then
    echo "The print server in $print_root did not start or take the PDF queue:" >&2
    cat "$print_root/log/cupsd.out" >&2
    exit 1
fi

CUPS_SERVER=$print_root/cups.sock wine "C:\\Program Files\\Proftest\\proftest.exe" &
program=$!
window=$(wait_for_window "^Психологический тест - ")
answer_all "$window"
results=$(wait_for_window "$results_title")
xdotool windowactivate --sync "$results"
click_control "$results" 8 400 121 33    # Result
click_control "$results" 712 448 105 33  # Printout
page=
for _ in $(seq 120); do
    page=$(find "$print_root/out" -name '*.pdf' | head -n 1)
    [[ -n $page && -z $(lpstat -h "$print_root/cups.sock" -o 2>/dev/null) ]] && break
    sleep 0.5
done
if [[ -z $page ]] || xdotool search --onlyvisible --name "$error_box_title" >/dev/null 2>&1; then
    echo "Printout printed nothing through the print server:" >&2
    tail -n 20 "$print_root/log/error_log" >&2
    exit 1
fi

# The page as the Linux print test checks it, less the positions: one A4
# page (the queue's paper), with the chart's bars in the categories' colours
# in its upper part and the ranking's text below.
pdfinfo "$page" | grep -q '^Pages: *1$' || {
    echo "The printout is not one page" >&2
    exit 1
}
pdfinfo "$page" | grep -q '^Page size: *595\(\.[0-9]*\)\? x 842\(\.[0-9]*\)\? pts' || {
    echo "The printout is not on A4: $(pdfinfo "$page" | grep '^Page size')" >&2
    exit 1
}
pdftoppm -q -r 50 -png -singlefile "$page" "$print_root/page"
cp "$page" "$build/printout.pdf"
cp "$print_root/page.png" "$build/printout.png"
read -r width height < <(identify -format '%w %h\n' "$print_root/page.png")
# Pixels of a colour in a part of the page (geometry WxH+X+Y); rasterising
# blurs only the edges of a bar.
pixels_of() {
    convert "$print_root/page.png" -crop "$2" +repage -fuzz 4% -transparent "$1" \
        -alpha extract -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Pixels darker than mid grey: text and lines.
ink_in() {
    convert "$print_root/page.png" -crop "$1" +repage -colorspace Gray -threshold 60% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
for colour in $(grep -o '0x[0-9A-Fa-f]\{6\}' src/core/categories.cpp | sort -u); do
    count=$(pixels_of "#${colour#0x}" "${width}x$((height * 2 / 5))+0+0")
    ((count >= 20)) || {
        echo "The printed chart has no bar in #${colour#0x} (${count} pixels)" >&2
        exit 1
    }
done
ink=$(ink_in "${width}x$((height / 2))+0+$((height * 2 / 5))")
((ink >= 2000)) || {
    echo "The printout has no ranking below the chart ($ink dark pixels)" >&2
    exit 1
}
ink=$(ink_in "${width}x$((height / 10))+0+$((height * 9 / 10))")
((ink == 0)) || {
    echo "The printout has marks at the bottom of the sheet ($ink dark pixels)" >&2
    exit 1
}
echo "Printed through Wine and the print server: $build/printout.pdf"

end_by_exit

# 3. The uninstaller takes the program and its Start-menu entry away.
wine "C:\\Program Files\\Proftest\\Uninstall.exe" /S
for _ in $(seq 60); do
    [[ -e $installed/proftest.exe || -e $menu ]] || break
    sleep 0.5
done
if [[ -e $installed/proftest.exe || -e $menu ]]; then
    echo "The uninstaller left the program or its Start-menu entry" >&2
    exit 1
fi
echo "Installed, started, printed, ended and uninstalled under Wine."
