#!/usr/bin/env bash
# Gives apt Qt's source where the machine's own sources have none, without
# touching them: a private apt configuration in a folder of the caller's,
# whose sources are the deb-src twins of the machine's enabled Debian
# entries of this release, with lists and downloads of its own.
#   deb-src.sh DIR         prints DIR/apt.conf (for APT_CONFIG) after its
#                          apt-get update; prints nothing when the machine's
#                          apt already knows a source of qt6-base
#   deb-src.sh --dry-run   only prints what its sources file would hold
# APT_SOURCES_DIR (default /etc/apt) and DEBIAN_CODENAME (default this
# release's) let a test point it at sources of its own.
set -euo pipefail

dry_run=0
case ${1:-} in
--dry-run) dry_run=1 ;;
"") echo "usage: $0 DIR | --dry-run" >&2; exit 2 ;;
*) private=$1 ;;
esac
apt_dir=${APT_SOURCES_DIR:-/etc/apt}
codename=${DEBIAN_CODENAME:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
# Where earlier versions of this script added the twins to the machine's own
# sources; it is not read, and is taken away.
list=$apt_dir/sources.list.d/proftest-deb-src.sources

# deb822 files: every enabled stanza of type deb for a suite of this release.
twins_of_deb822() {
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
        END { flush() }' "$1"
}

# One-line entries, rewritten in deb822.
twins_of_one_line() {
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
        }' "$1"
}

entries() {
    local file
    for file in "$apt_dir"/sources.list.d/*.sources; do
        [[ -e $file && $file != "$list" ]] && twins_of_deb822 "$file"
    done
    for file in "$apt_dir"/sources.list "$apt_dir"/sources.list.d/*.list; do
        [[ -e $file ]] && twins_of_one_line "$file"
    done
    return 0
}

if ((dry_run)); then
    entries
    exit 0
fi

sudo=()
((EUID == 0)) || sudo=(sudo)
if [[ -e $list ]]; then
    echo "Removing $list, which an earlier version of this script added" >&2
    "${sudo[@]}" rm -f "$list"
fi
apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base$' && exit 0
text=$(entries)
if [[ -z $text ]]; then
    echo "No Debian $codename entries found to mirror; add a deb-src entry for qt6-base." >&2
    exit 1
fi
echo "Qt's source comes through a private apt configuration in $private" >&2
rm -rf "$private"
mkdir -p "$private/sources.list.d" "$private/lists/partial" "$private/cache/archives/partial"
printf '%s\n\n' "$text" >"$private/sources.list.d/deb-src.sources"
: >"$private/sources.list"
cat >"$private/apt.conf" <<CONF
Dir::Etc::SourceList "$private/sources.list";
Dir::Etc::SourceParts "$private/sources.list.d";
Dir::State::Lists "$private/lists";
Dir::Cache "$private/cache";
// Downloads into a folder of the caller's, who may be root: no sandbox user.
APT::Sandbox::User "$(id -un)";
CONF
APT_CONFIG=$private/apt.conf apt-get update -q >&2
echo "$private/apt.conf"
