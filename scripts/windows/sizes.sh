#!/usr/bin/env bash
# The sizes of the Windows folder and packages, against the floor: a bare Qt
# Widgets program (one empty window) built, deployed, stripped and packed the
# same way. After a full scripts/windows.sh; prints a Markdown table.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$PWD/build-windows
floor=$build/floor
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
qt_prefix=$(scripts/windows/cross-qt.sh 2>/dev/null)
triplet=x86_64-w64-mingw32

rm -rf "$floor"
mkdir -p "$floor/source" "$floor/deploy/platforms"
cat >"$floor/source/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(floor LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
qt_add_executable(proftest WIN32 main.cpp)
target_link_libraries(proftest PRIVATE Qt6::Widgets)
CMAKE
cat >"$floor/source/main.cpp" <<'CPP'
#include <QApplication>
#include <QWidget>
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    return application.exec();
}
CPP
"$qt_prefix/bin/qt-cmake" -S "$floor/source" -B "$floor/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$floor/build" >/dev/null
cp "$floor/build/proftest.exe" "$floor/deploy/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$floor/deploy/platforms/"
printf '[Paths]\nPrefix = .\nPlugins = .\n' >"$floor/deploy/qt.conf"
# The DLLs as the program's are found (cmake/WindowsRuntimeDlls.cmake).
dll_dirs="$qt_prefix/bin;$(dirname "$(readlink -f "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")")"
dll_dirs+=";$(dirname "$(readlink -f "$($triplet-g++-posix -print-file-name=libwinpthread-1.dll)")")"
cmake -DBINARIES="$floor/deploy/proftest.exe;$floor/deploy/platforms/qwindows.dll" -DDLL_DIRS="$dll_dirs" \
    -DOBJDUMP="$(command -v $triplet-objdump)" -DDESTINATION="$floor/deploy" -P cmake/WindowsRuntimeDlls.cmake >/dev/null
unstripped=$(du -sb "$floor/deploy" | cut -f1)
find "$floor/deploy" -type f \( -name '*.exe' -o -name '*.dll' \) -exec $triplet-strip --strip-unneeded {} +
(cd "$floor" && cp -a deploy floor && cmake -E tar cf floor.zip --format=zip floor)
scripts/windows/nsis.sh "$version" "$floor/deploy" "$floor/floor.exe" >/dev/null
scripts/windows/msi.sh "$version" "$floor/floor.msi" "$floor/deploy" >/dev/null

mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
size() { stat -c %s "$1"; }
package=$build/package/proftest-$version-win64
echo "| | the program | the floor |"
echo "|---|---|---|"
echo "| folder, unstripped | $(mib "$(<"$build/debug/unstripped-bytes")") | $(mib "$unstripped") |"
echo "| folder | $(mib "$(du -sb "$build/deploy" | cut -f1)") | $(mib "$(du -sb "$floor/deploy" | cut -f1)") |"
echo "| zip | $(mib "$(size "$package.zip")") | $(mib "$(size "$floor/floor.zip")") |"
echo "| NSIS installer | $(mib "$(size "$package.exe")") | $(mib "$(size "$floor/floor.exe")") |"
echo "| MSI | $(mib "$(size "$package.msi")") | $(mib "$(size "$floor/floor.msi")") |"
echo "| debug zip | $(mib "$(size "$package-debug.zip")") | |"
