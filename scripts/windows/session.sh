# Sourced by scripts/windows.sh and its checks: the Wine prefix of the build's
# own, with the faces of a stock Windows desktop, a virtual display, and one
# EXIT trap that ends everything the sourcing script started, whatever has
# already ended. Needs $build (build-windows/).
#   session_prefix      makes or updates the prefix
#   session_display     starts Xvfb and openbox on a free display
#   session_track PID   has the trap end PID (a program, a print server)

# wait_for_window_manager, and the keys the checks drive the program with.
source "$(dirname "${BASH_SOURCE[0]}")/../pass-by-keys.sh"

export WINEPREFIX=$build/wine
# Wine names files in the locale's encoding: without a UTF-8 locale (none is
# set on a fresh machine) the installer cannot write its Cyrillic shortcuts.
# C.UTF-8 is on every Debian system; the caller's locale does not matter.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when the prefix is made, and no menu
# builder, which would add the installed program's Start-menu entries to the
# Linux desktop's menus (and, interrupted, leave them there).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Where the menu builder would write, were it to run: the checks look there.
export XDG_DATA_HOME=$build/wine-xdg/data XDG_CONFIG_HOME=$build/wine-xdg/config
# The host's print queues stay out of the prefix: Wine would list them as
# Windows printers. A check that prints points it at a server of its own.
export CUPS_SERVER=$build/no-print-server
export XDG_RUNTIME_DIR=$build/xdg-runtime
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" && chmod 700 "$XDG_RUNTIME_DIR"

session_pids=()
session_display_pids=()
session_track() { session_pids+=("$@"); }

# A copy at $2 of the prefix $1: its Windows files hard-linked, since nothing
# writes to them, and its registry its own, which Wine rewrites in place.
session_prefix_copy() {
    local file
    rm -rf "$2"
    cp -al "$1" "$2"
    for file in "$1"/*.reg; do
        rm "$2/${file##*/}"
        cp "$file" "$2/"
    done
}

session_cleanup() {
    set +e
    local pid
    for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null; done
    if ((${#session_display_pids[@]})); then
        wineserver --kill 2>/dev/null
        kill "${session_display_pids[@]}" 2>/dev/null
    fi
    [[ $(type -t session_cleanup_more) == function ]] && session_cleanup_more
    return 0
}
trap session_cleanup EXIT

# A Unix path as Wine's Z: drive sees it.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# Makes the prefix look like a stock Windows desktop. Wine would offer every
# face of this machine as a Windows font (the URW Bookman faces among them):
# it sees Liberation only, whose Liberation Sans has the widths of Arial and
# Microsoft Sans Serif, and MS Sans Serif as the bitmap face that every
# Windows has (Wine's, from fonts-wine, Western and Cyrillic, as on a Russian
# Windows). No face stands in for another's name: the program asks for the
# stand-ins itself. Bookman Old Style is not a Windows face: the program
# brings its own. Text is antialiased, as on Windows.
session_prefix() {
    local liberation
    liberation=$(fc-match -f '%{file}' 'Liberation Sans')
    [[ $liberation == */LiberationSans* ]] || {
        echo "Liberation Sans is not installed (package fonts-liberation)" >&2
        exit 1
    }
    mkdir -p "$build"
    [[ -f /usr/share/wine/fonts/sserife.fon ]] || {
        echo "Wine's MS Sans Serif is not installed (package fonts-wine)" >&2
        exit 1
    }
    # Its comment names what else the prefix is made with, so that a prefix
    # made otherwise is made again.
    cat >"$build/wine-fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- with Wine's bitmap MS Sans Serif, no replacement faces -->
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
        # The prefix names MS Sans Serif's bitmap files among its fonts, as
        # Windows does, but has them only where they are put.
        cp /usr/share/wine/fonts/sserife.fon /usr/share/wine/fonts/sserifer.fon \
            "$WINEPREFIX/drive_c/windows/Fonts/"
        cp "$FONTCONFIG_FILE" "$WINEPREFIX/proftest-fonts.conf"
    fi
    # Wine 8 makes a prefix that says it is Windows 7, where the packages
    # refuse to install: Windows 10, as the program needs.
    wine winecfg /v win10 >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 2 /f >/dev/null
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 1 /f >/dev/null
    # Wine links the user's Desktop, Documents and the like to the home
    # folder's: here they are folders of the prefix's own, so that what a
    # package puts on the desktop stays in the prefix. (Done again each
    # time, after Wine has run: it links them again when it updates the
    # prefix.)
    local folder
    for folder in "$WINEPREFIX/drive_c/users/$(id -un)"/*; do
        if [[ -L $folder ]]; then
            rm "$folder"
            mkdir "$folder"
        fi
    done
}

# Xvfb picks a free display and writes its number; openbox lets windows be
# activated and maximised. Whatever an interrupted run left running in the
# prefix would hold this one up.
session_display() {
    rm -f "$build/display"
    Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp 8>"$build/display" >/dev/null 2>&1 &
    session_display_pids+=($!)
    for _ in $(seq 100); do
        [[ -s $build/display ]] && break
        sleep 0.1
    done
    export DISPLAY=:$(<"$build/display")
    openbox >/dev/null 2>&1 &
    session_display_pids+=($!)
    wait_for_window_manager || echo "openbox did not start on $DISPLAY" >&2
    wineserver --kill 2>/dev/null || true
}

# The registry key $1 and what is under it, as regedit exports it (UTF-8 here;
# "wine reg query" writes in the console's code page, which loses Cyrillic).
# Empty when there is no such key.
registry_export() {
    local file=$build/registry-export.reg
    rm -f "$file"
    wine regedit /E "$(windows_path "$file")" "$1" >/dev/null 2>&1 || true
    [[ -s $file ]] && iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r'
    return 0
}

# The value $2 of key $1 as regedit writes it: "text" for a string,
# dword:0000000a for a DWORD; empty when absent.
registry_value() {
    registry_export "$1" | awk -v key="[$1]" -v name="\"$2\"=" '
        /^\[/ { inside = (tolower($0) == tolower(key)) }
        inside && index($0, name) == 1 { print substr($0, length(name) + 1); exit }'
}
