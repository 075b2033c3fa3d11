# Sourced by the other scripts: ensure_packages NAME... installs those of the
# Debian packages that are missing, without recommends, through sudo unless
# running as root. Another install in progress is waited for.
#
# The machine is left as it was: a package that brings a system service (the
# CUPS scheduler that the print tests run privately, say) neither starts it
# nor leaves it enabled. Debian's maintainer scripts start services through
# invoke-rc.d / deb-systemd-invoke, which ask policy-rc.d first (101: do not
# start); the units the install enabled are disabled again afterwards.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" \
            || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    local enabled_before policy=/usr/sbin/policy-rc.d ours="# proftest set-up: no service starts"
    enabled_before=$(_enabled_units)
    # A policy of our own left by an interrupted install is replaced; anyone
    # else's is kept and used as it is.
    if [[ ! -e $policy ]] || grep -qxF "$ours" "$policy"; then
        printf '#!/bin/sh\n%s\nexit 101\n' "$ours" | "${sudo[@]}" tee "$policy" >/dev/null
        "${sudo[@]}" chmod 755 "$policy"
    else
        ours=""
    fi
    local status=0
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q || status=$?
    ((status)) || DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q --no-install-recommends "${missing[@]}" || status=$?
    [[ -z $ours ]] || "${sudo[@]}" rm -f "$policy"
    _disable_new_units "$enabled_before"
    return "$status"
}

# The enabled units, system-wide and for every user ("scope unit" a line).
_enabled_units() {
    command -v systemctl >/dev/null || return 0
    local scope
    # Where systemd is installed but not running (a chroot, a container) a
    # scope may not answer: it has nothing enabled then.
    for scope in --system --global; do
        { systemctl "$scope" list-unit-files --state=enabled --no-legend --no-pager 2>/dev/null \
            || true; } | awk -v scope="$scope" '{ print scope, $1 }'
    done | sort
}

# Disables (and, where systemd runs, stops) the units enabled since $1.
_disable_new_units() {
    local added
    added=$(comm -13 <(printf '%s\n' "$1" | grep .) <(_enabled_units)) || true
    [[ -n $added ]] || return 0
    local sudo=() scope units
    ((EUID == 0)) || sudo=(sudo)
    for scope in --system --global; do
        mapfile -t units < <(awk -v scope="$scope" '$1 == scope { print $2 }' <<<"$added")
        ((${#units[@]})) || continue
        echo "Leaving disabled what the install enabled: ${units[*]}"
        "${sudo[@]}" systemctl "$scope" disable --quiet "${units[@]}" || true
        if [[ $scope == --system && -d /run/systemd/system ]]; then
            "${sudo[@]}" systemctl stop "${units[@]}" 2>/dev/null || true
        fi
    done
}
