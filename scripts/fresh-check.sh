#!/usr/bin/env bash
# Runs CI (or a command given) where nothing has been installed by hand: in a
# fresh minimal Debian root made with mmdebstrap (minbase, with git and
# ca-certificates only), on a clone of this checkout's committed HEAD, in a
# clean environment with no locale set, as CI runs on a new machine. Reports
# the time taken and how many packages the run installed.
# Usage (as root): scripts/fresh-check.sh [--keep] [COMMAND...]
#   COMMAND     runs in the clone's folder; default: bash .ci/run
#   --keep      leaves the root behind (its path is printed) to look into
# The root gets its own mount and process namespaces: whatever the run leaves
# running ends with it, and every mount goes with the namespace, on every
# way out (an interrupt or a kill included). Not part of .ci/run: it builds
# everything again. Run it before a submission that changes the set-up.
set -euo pipefail
root_dir=$(cd "$(dirname "$0")/.." && pwd)
((EUID == 0)) || { echo "Run as root: mmdebstrap and chroot need it" >&2; exit 1; }

keep=false
if [[ ${1:-} == --keep ]]; then keep=true; shift; fi
(($#)) || set -- bash .ci/run

source "$root_dir/scripts/ensure-packages.sh"
ensure_packages mmdebstrap util-linux git

suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
fresh=$(mktemp -d "${TMPDIR:-/var/tmp}/proftest-fresh.XXXXXX")
cleanup() {
    if $keep; then echo "The root is kept in $fresh"; else rm -rf --one-file-system "$fresh"; fi
}
trap cleanup EXIT
# An interrupt or a kill ends the step under way, then the script through
# its EXIT trap. The steps run in the background so that the signal is heard
# at once: bash takes it only once a foreground command has ended.
step=
signal=TERM
stop() {
    [[ -z $step ]] || kill -s "$signal" "$step" 2>/dev/null || true
    wait 2>/dev/null || true
    exit "$1"
}
trap 'stop 130' INT
trap 'stop 143' TERM
chmod 755 "$fresh"

# The machine's own Debian sources, so that the root reaches what it does.
sources=()
for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
    [[ -s $file ]] && sources+=("$file")
done
echo "Making a fresh $suite root in $fresh/root"
started=$SECONDS
mmdebstrap --quiet --variant=minbase --include=git,ca-certificates \
    "$suite" "$fresh/root" "${sources[@]}" &
step=$!
wait "$step"
step=
cp -L /etc/resolv.conf "$fresh/root/etc/resolv.conf"
echo "Root made in $((SECONDS - started)) s"

git clone --quiet --no-hardlinks "$root_dir" "$fresh/root/work/proftest"
# Packages, and the megabytes they take installed.
packages() {
    chroot "$fresh/root" dpkg-query -W -f='${Installed-Size}\n' |
        awk '{ kb += $1 } END { printf "%d %d\n", NR, kb / 1024 }'
}
read -r before before_mb < <(packages)

started=$SECONDS
status=0
command=$(printf '%q ' "$@")
# The namespace's first process ends with unshare (--kill-child), and every
# other process in it with that one. unshare ignores SIGTERM while it waits:
# it is stopped with SIGKILL.
# shellcheck disable=SC2016 # expanded in the namespace's shell
unshare --mount --pid --fork --kill-child --propagation private bash -euc '
    root=$1
    shift
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    exec chroot "$root" env -i HOME=/root TERM=dumb CI=true \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /work/proftest && $1"
' fresh-check "$fresh/root" "$command" </dev/null &
step=$!
signal=KILL
wait "$step" || status=$?
step=
read -r after after_mb < <(packages)

echo "== fresh-check: '$command' exited $status after $((SECONDS - started)) s"
echo "== packages: $before in the fresh root, $after after the run" \
    "($((after - before)) installed, $((after_mb - before_mb)) MB)"
exit "$status"
