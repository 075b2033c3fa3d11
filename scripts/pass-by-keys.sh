# Sourced by scripts/screenshots.sh and the Windows checks: the program driven
# from the keyboard only, as a user without a mouse can, with xdotool.

# Waits up to 10 s for a window manager to take the display (it names itself
# on the root window, _NET_SUPPORTING_WM_CHECK): until then no window can be
# activated, and a program started meanwhile is driven on a bare display.
wait_for_window_manager() {
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 1
}

# Prints the id of the first visible window whose title matches $1, waiting
# up to 60 s; fails if there is none. (Windows that a program makes and drops
# while it starts can vanish under xdotool's feet.)
wait_for_window() {
    local id
    for _ in $(seq 120); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n $id ]] && {
            echo "$id"
            return 0
        }
        sleep 0.5
    done
    return 1
}

# Rates all 100 statements of the questionnaire window $1: statement n gets
# (7 n) mod 11. Exit has the focus at start and Next follows it; once Next
# has been pressed the focus is with the track bar, where Enter presses Next.
# A button takes a released Space as a click only once no repeat of the key
# follows, within 50 ms: the focus stays on Next that long.
answer_all_by_keys() {
    xdotool windowactivate --sync "$1"
    xdotool key --delay 20 Tab space sleep 0.1
    local item rights
    for item in $(seq 100); do
        rights=()
        for _ in $(seq $((item * 7 % 11))); do rights+=(Right); done
        xdotool key --delay 5 Home "${rights[@]}" Return
    done
}

# In the results window $1 as it opens: Result, which has the focus, draws the
# chart and leaves the focus with the window.
show_chart_by_keys() {
    xdotool windowactivate --sync "$1" key space sleep 0.1
}

# After show_chart_by_keys: Printout, the last control of the tab order.
print_by_keys() {
    xdotool windowactivate --sync "$1" key shift+Tab space sleep 0.1
}

# In the questionnaire window $1 after the last statement, where the focus is
# with the window in the place of Next, which is disabled: Shift+Tab is Exit.
exit_by_keys() {
    xdotool windowactivate --sync "$1" key shift+Tab space sleep 0.1
}

# In the question that Exit asks while the results are not printed, box $1:
# "Выйти", beside the default "Остаться".
leave_by_keys() {
    xdotool windowactivate --sync "$1" key Tab space sleep 0.1
}
