#!/usr/bin/env bash
# Signs Windows files (programs, installers, MSIs) in place with osslsigncode,
# when the builder has a certificate:
#   PROFTEST_SIGN_CERT and PROFTEST_SIGN_KEY   PEM certificate (chain) and key
#   or PROFTEST_SIGN_PKCS12                    a PKCS#12 file, with its
#      password in PROFTEST_SIGN_PASSWORD (handed over in a file only this
#      user can read, removed at once; never on a command line)
# With PROFTEST_SIGN_TIMESTAMP, the URL of a time-stamping authority, each
# signature gets an RFC 3161 time stamp, by which Windows trusts it after the
# certificate has expired. Without a certificate it does nothing.
# sign.sh --enabled says whether it would sign.
set -euo pipefail

if [[ -n ${PROFTEST_SIGN_PKCS12:-} ]]; then
    key=(-pkcs12 "$PROFTEST_SIGN_PKCS12")
elif [[ -n ${PROFTEST_SIGN_CERT:-} && -n ${PROFTEST_SIGN_KEY:-} ]]; then
    key=(-certs "$PROFTEST_SIGN_CERT" -key "$PROFTEST_SIGN_KEY")
else
    [[ ${1:-} == --enabled ]] && exit 1
    exit 0
fi
[[ ${1:-} == --enabled ]] && exit 0

timestamp=()
[[ -z ${PROFTEST_SIGN_TIMESTAMP:-} ]] || timestamp=(-ts "$PROFTEST_SIGN_TIMESTAMP")
password=()
if [[ -n ${PROFTEST_SIGN_PASSWORD:-} ]]; then
    secret=$(mktemp -d)
    trap 'rm -rf "$secret"' EXIT
    (umask 077 && printf '%s' "$PROFTEST_SIGN_PASSWORD" >"$secret/password")
    password=(-readpass "$secret/password")
fi
for file in "$@"; do
    osslsigncode sign "${key[@]}" "${password[@]}" "${timestamp[@]}" -h sha256 \
        -n 'Proftest — психологический тест' \
        -in "$file" -out "$file.signed" >/dev/null
    chmod --reference="$file" "$file.signed"
    mv -f "$file.signed" "$file"
done
