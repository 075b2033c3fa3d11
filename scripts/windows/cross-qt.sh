#!/usr/bin/env bash
# Makes sure Qt for MinGW is built and prints its install folder (messages go
# to stderr). It is built once from Debian's own qt6-base source package, the
# same version as the host's Qt, whose tools it uses, into a cache outside the
# work tree: /var/cache/proftest when writable, else ~/.cache/proftest, or
# $PROFTEST_CACHE. The Qt there is named after the qt6-base version and a hash
# of its configure options and toolchain file, so a change of either builds a
# new one. About 5 minutes on 15 cores, 22 on 2.
set -euo pipefail
cd "$(dirname "$0")/../.."

configure_options=(
    -release -shared -xplatform win32-g++ -qt-host-path /usr
    -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-openssl -no-pkg-config
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-zstd
    # Debian's source leaves out src/3rdparty/wintab.
    -no-feature-tabletevent
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-doubleconversion -qt-freetype
)

if [[ -n ${PROFTEST_CACHE:-} ]]; then
    cache=$PROFTEST_CACHE
elif mkdir -p /var/cache/proftest 2>/dev/null && [[ -w /var/cache/proftest ]]; then
    cache=/var/cache/proftest
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/proftest
fi
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
key=$({
    printf '%s\n' "${configure_options[@]}"
    cat cmake/mingw-w64-x86_64.cmake
} | sha256sum | cut -c1-12)
qt_dir=$cache/qt-mingw-$version-$key

found() {
    echo "Cross Qt: $qt_dir" >&2
    echo "$qt_dir/qt"
    exit 0
}
[[ -e $qt_dir/complete ]] && found
mkdir -p "$cache"
# Another run (another work tree) may be building the same Qt.
exec 9>"$cache/qt-build.lock"
flock 9
[[ -e $qt_dir/complete ]] && found

echo "Building Qt $version for MinGW in $qt_dir (one time)" >&2
rm -rf "$qt_dir"
mkdir -p "$qt_dir/source" "$qt_dir/build"
# The Qt build refers to its toolchain file by absolute path: it stays here.
cp cmake/mingw-w64-x86_64.cmake "$qt_dir/mingw-w64-x86_64.cmake"
# The machine's apt sources are left as they are (see deb-src.sh).
apt_config=$(scripts/windows/deb-src.sh "$qt_dir/apt")
apt_environment=()
[[ -z $apt_config ]] || apt_environment=(APT_CONFIG="$apt_config")
(cd "$qt_dir/source" && env "${apt_environment[@]}" apt-get source -q "qt6-base=$version" >download.log 2>&1) || {
    cat "$qt_dir/source/download.log" >&2
    exit 1
}
source=$(find "$qt_dir/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
cd "$qt_dir/build"
"$source/configure" -prefix "$qt_dir/qt" "${configure_options[@]}" -- \
    -DCMAKE_TOOLCHAIN_FILE="$qt_dir/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 || {
    tail -n 60 configure.log >&2
    exit 1
}
cmake --build . --parallel "${PROFTEST_JOBS:-$(nproc)}" >build.log 2>&1 || {
    tail -n 60 build.log >&2
    exit 1
}
cmake --install . >install.log 2>&1
cd /
# The source and build trees (about 1.2 GB) are not needed any more.
rm -rf "$qt_dir/source" "$qt_dir/build" "$qt_dir/apt"
touch "$qt_dir/complete"
found
