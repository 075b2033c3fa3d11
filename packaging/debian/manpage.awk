# Turns what "proftest --help" prints into a manual page (roff). Variables:
#   version  the program's version, for the page's header
#   date     the release's date (YYYY-MM-DD), so that the page builds the same
#   english  a file of English texts (see manpage-en.txt); empty for the
#            Russian page, which is --help's own words
# --help's shape: "Использование: NAME [ПАРАМЕТР…]", the description's lines,
# a blank line, then sections, each a "Title:" line, option lines indented
# two spaces ("  -x, --xx  what it does") and perhaps a closing note.
# --help wraps at 80 columns: the page joins the lines again, a description's
# paragraph ending with a line that ends a sentence, a note with its section,
# and a line indented deeper than an option continuing what it does.
# Every option and section must have its English text, or the page fails.

function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.']/)
        text = "\\&" text
    return text
}

function english_of(key,    text) {
    if (!(key in en)) {
        printf "manpage.awk: no English text for \"%s\" in %s\n", key, english > "/dev/stderr"
        failed = 1
        exit 1
    }
    return en[key]
}

function option(form, text,    shown) {
    print ".TP"
    if (english != "") {
        split(form, words, /[ ,]/)
        shown = english_of("option " words[1])
        split(shown, parts, "\t")
        form = parts[1]
        text = parts[2]
    }
    print "\\fB" roff(form) "\\fR"
    print roff(text)
}

function append(text) {
    pending = pending == "" ? text : pending " " text
}

# Prints what the lines read so far make: an option, a description's
# paragraph or a section's note.
function flush() {
    if (pending_option != "")
        option(pending_option, pending)
    else if (pending != "" && stage == "description") {
        if (english == "")
            print ".PP\n" roff(pending)
    } else if (pending != "") {
        print ".PP"
        print roff(english == "" ? pending : english_of("note " title))
    }
    pending = pending_option = ""
}

BEGIN {
    if (english != "") {
        while ((getline line < english) > 0) {
            if (line ~ /^#/ || line == "")
                continue
            tab = index(line, "\t")
            en[substr(line, 1, tab - 1)] = substr(line, tab + 1)
        }
        close(english)
    }
    stage = "usage"
}

stage == "usage" {
    if (!match($0, /^[^:]+: [^ ]+/)) {
        print "manpage.awk: --help does not begin with its usage line" > "/dev/stderr"
        failed = 1
        exit 1
    }
    name = $2
    synopsis = $0
    sub(/^[^:]+: [^ ]+ */, "", synopsis)
    print ".TH " toupper(name) " 1 \"" date "\" \"Proftest " version "\" \"" \
        (english == "" ? "Руководство пользователя" : "User Commands") "\""
    print ".SH " (english == "" ? "ИМЯ" : "NAME")
    print name " \\- " (english == "" ? "профориентационный тест" : english_of("name"))
    print ".SH " (english == "" ? "СИНТАКСИС" : "SYNOPSIS")
    print "\\fB" name "\\fR " roff(english == "" ? synopsis : english_of("synopsis"))
    print ".SH " (english == "" ? "ОПИСАНИЕ" : "DESCRIPTION")
    if (english != "")
        print roff(english_of("description"))
    stage = "description"
    next
}

stage == "description" && $0 == "" { flush(); stage = "sections"; next }
stage == "description" {
    append($0)
    if ($0 ~ /[.!?]$/)
        flush()
    next
}

/^[^ ].*:$/ {
    flush()
    title = substr($0, 1, length($0) - 1)
    print (title ~ /^Параметры$/ ? ".SH " : ".SS ") "\"" \
        (english == "" ? (title == "Параметры" ? "ПАРАМЕТРЫ" : title) : english_of("section " title)) "\""
    next
}

/^   / && pending_option != "" {
    line = $0
    sub(/^ +/, "", line)
    append(line)
    next
}

/^  -/ {
    flush()
    line = substr($0, 3)
    # The option and what it does are two or more spaces apart.
    if (match(line, /  +/)) {
        pending_option = substr(line, 1, RSTART - 1)
        pending = substr(line, RSTART + RLENGTH)
    } else
        pending_option = line
    next
}

$0 == "" { flush(); next }

{
    if (pending_option != "")
        flush()
    append($0)
}

END {
    if (failed)
        exit 1
    flush()
    if (stage != "sections") {
        print "manpage.awk: --help has no options" > "/dev/stderr"
        exit 1
    }
}
