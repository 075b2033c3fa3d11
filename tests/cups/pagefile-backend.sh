#!/bin/sh
# A CUPS backend for the tests' own print servers: it writes each job's
# document, as the scheduler hands it over, to job-ID.pdf in the folder that
# the device URI names (pagefile:/FOLDER), and no printer is involved. It
# reports the document's pages as printed.
#
# A file named "mode" in that folder, of key=value lines, makes it fail after
# taking the job, as a printer that runs out of paper or is switched off:
#   exit=N     the backend's exit code: 1 applies the queue's error policy,
#              2 holds the job for authentication, 4 stops the queue (see
#              backend(7)); 0, the default, writes the document
#   state=R    a printer-state-reasons keyword to report, e.g. media-empty-error
#   message=T  the printer's state message
#   delay=S    seconds to wait before failing, or before writing: a
#              printer that takes its time
# Without arguments it reports its device, as a backend must.
set -u

if [ $# -eq 0 ]; then
    echo 'direct pagefile "Unknown" "Page file of the tests"'
    exit 0
fi
if [ $# -lt 5 ] || [ $# -gt 6 ]; then
    echo "Usage: pagefile job-id user title copies options [file]" >&2
    exit 1
fi

folder=${DEVICE_URI#pagefile:}
folder=/${folder#"${folder%%[!/]*}"}
if [ ! -d "$folder" ]; then
    echo "ERROR: no folder $folder" >&2
    exit 1
fi

exit_code=0 state= message= delay=0
if [ -f "$folder/mode" ]; then
    while IFS='=' read -r key value; do
        case $key in
        exit) exit_code=$value ;;
        state) state=$value ;;
        message) message=$value ;;
        delay) delay=$value ;;
        esac
    done <"$folder/mode"
fi

[ -n "$state" ] && echo "STATE: +$state" >&2
[ -n "$message" ] && echo "ERROR: $message" >&2
sleep "$delay"
[ "$exit_code" -ne 0 ] && exit "$exit_code"

# Written aside and moved, so that a job's file is complete once it is there;
# readable by whoever checks it. A PostScript job (Wine's printer driver
# sends one) reaches it as PDF too: the scheduler converts it (gstopdf).
umask 022
part="$folder/.job-$1.part"
if [ $# -eq 6 ]; then
    cat -- "$6" >"$part" || exit 1
else
    cat >"$part" || exit 1
fi
# The pages printed, for the page log and a queue's quota (job-page-limit).
pages=$(pdfinfo "$part" 2>/dev/null | sed -n 's/^Pages: *//p')
echo "PAGE: total ${pages:-1}" >&2
mv -f -- "$part" "$folder/job-$1.pdf"
