#!/usr/bin/env bash
# Gives apt a source for qt6-base when it has none: deb-src twins of the
# machine's enabled Debian entries of this release, in a file of their own,
# then apt-get update. Nothing else of the package sources changes.
#   deb-src.sh             adds the file if apt knows no source of qt6-base
#   deb-src.sh --dry-run   only prints what the file would hold
# APT_SOURCES_DIR (default /etc/apt) and DEBIAN_CODENAME (default this
# release's) let a test point it at sources of its own.
set -euo pipefail

dry_run=0
[[ ${1:-} == --dry-run ]] && dry_run=1
apt_dir=${APT_SOURCES_DIR:-/etc/apt}
codename=${DEBIAN_CODENAME:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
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

apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base$' && exit 0
sudo=()
((EUID == 0)) || sudo=(sudo)
text=$(entries)
if [[ -z $text ]]; then
    echo "No Debian $codename entries found to mirror; add a deb-src entry for qt6-base." >&2
    exit 1
fi
echo "Qt's source is needed and apt has no deb-src entries for it:"
echo "  adding $list (deb-src twins of the machine's Debian $codename entries),"
echo "  then apt-get update. Remove that file to undo."
printf '%s\n\n' "$text" | "${sudo[@]}" tee "$list" >/dev/null
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
