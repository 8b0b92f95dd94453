# Shared by the scripts that drive the Standalone application's real window on a virtual X
# display with xdotool. Source it inside the display, after setting `home` (the application's
# HOME, emptied by the caller).
#
# Every step waits for what it drives, never for a fixed time: a window is mapped before it is
# measured, a menu is open before its item is chosen, a window has the keyboard focus before a
# key goes to it. Each wait gives up after guard_s, only as a guard against a hang: a busy
# machine makes a step slower, not a failure.
#
# The display must run without key auto-repeat (Xvfb -r). On a busy machine xdotool may let go
# of a key later than the repeat delay (660 ms), and the server then types it again: a second
# Return reaches whatever has the focus once the first has closed a question (the preset menu
# button, which then opens its menu), a second Down picks the wrong item, and answers go
# missing.
#
#   start_app <executable> [VAR=value ...]   starts it (HOME=$home and the given variables),
#                                            waits for its window, sets main_window, editor_x
#                                            and editor_y
#   app_window_shown                         whether the application (app_pid) shows its window;
#                                            fails if it ended
#   wait_until <command ...>                 polls the command until it succeeds (1 after guard_s)
#   viewable_window <title>                  id of a viewable window of exactly that name, now
#   find_window <title>                      the same, waiting for it (empty after guard_s)
#   wait_window_gone <title>                 waits until no window of that name is viewable
#   press_keys <window id> <key ...>         gives the window the keyboard focus, as a click into
#                                            it or a window manager would, then types the keys
#   open_menu <x> <y> <window id>            clicks at (x, y) of the screen, in that window, and
#                                            waits for the popup menu it opens (clicks again if
#                                            the click got lost)
#   choose_menu_item <n>                     item n (1 = "Save Preset") of the preset menu
#   ask_question <n> <title>                 item n, then waits for the question of that title;
#                                            sets question_id
#   answer_question <key>                    types the key into the question and waits for it to
#                                            close
#   window_centre <id>                       "x y" of the window's centre on screen
#   no_viewable_window <title>, end_app, fail <message>

readonly window_title="Brenvik Wobbleton"
readonly guard_s=60

# The framework's popup menus are windows of their own, all of this name.
readonly menu_title="menu"

end_app() {
    [ -n "${app_pid:-}" ] || return 0
    kill "$app_pid" 2> /dev/null || return 0
    for _ in $(seq 1 50); do
        kill -0 "$app_pid" 2> /dev/null || return 0
        sleep 0.2
    done
    kill -9 "$app_pid" 2> /dev/null
    wait "$app_pid" 2> /dev/null
}

fail() {
    echo "FAIL: $*"
    echo "--- application output:"
    tail -20 "$home/standalone.log"
    exit 1
}

wait_until() {
    local until=$((SECONDS + guard_s))
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}

viewable_window() {
    local id
    for id in $(xdotool search --name "^$1\$" 2> /dev/null); do
        xwininfo -id "$id" 2> /dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return 0; }
    done
    return 1
}

find_window() {
    wait_until viewable_window "$1" > /dev/null && viewable_window "$1"
}

no_viewable_window() { ! viewable_window "$1" > /dev/null; }

wait_window_gone() {
    wait_until no_viewable_window "$1"
}

window_centre() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

has_focus() {
    [ "$(xdotool getwindowfocus -f 2> /dev/null)" = "$1" ]
}

# The keyboard focus as a click into the window gives it. Without a window manager the
# application does not always take it when a window opens, and a key typed elsewhere is lost.
focus_window() {
    has_focus "$1" && return 0
    wait_until take_focus "$1" || fail "window $1 does not take the keyboard focus"
}

take_focus() {
    xdotool windowfocus "$1" 2> /dev/null
    sleep 0.1
    has_focus "$1"
}

press_keys() {
    local window=$1
    shift
    focus_window "$window"
    xdotool key "$@"
}

# A click that opens a menu is now and then lost on a busy machine (in about one of 60 starts of
# the application, the first click): it is made again when no menu has come, each time after
# twice as long, which a busy machine only lengthens. A second click on a menu that was merely
# late closes it again; the next, later one opens it.
open_menu() {
    focus_window "$3"  # the framework closes a menu at once while none of its windows has the focus
    local patience=5 until=$((SECONDS + guard_s)) next
    while [ "$SECONDS" -lt "$until" ]; do
        xdotool mousemove "$1" "$2" click 1
        next=$((SECONDS + patience))
        while [ "$SECONDS" -lt "$next" ]; do
            viewable_window "$menu_title" > /dev/null && return 0
            sleep 0.1
        done
        echo "no menu ${patience} s after a click at $1,$2: clicking again"
        patience=$((patience * 2))
    done
    fail "clicks at $1,$2 opened no menu"
}

app_window_shown() {
    kill -0 "$app_pid" 2> /dev/null || fail "the application ended before its window appeared"
    viewable_window "$window_title" > /dev/null
}

start_app() {
    local app=$1
    shift
    env HOME="$home" "$@" "$app" > "$home/standalone.log" 2>&1 &
    app_pid=$!
    trap end_app EXIT

    local X Y WIDTH HEIGHT SCREEN WINDOW
    wait_until app_window_shown || fail "no window titled \"$window_title\""
    main_window=$(viewable_window "$window_title")

    # The 530 x 650 editor sits at the bottom of the window, inside its side borders (above it:
    # the title bar, and the framework's "input muted" banner where there is no audio device).
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    local border=$(((WIDTH - 530) / 2))
    editor_x=$((X + border)) editor_y=$((Y + HEIGHT - border - 650))
    echo "window $main_window at $X,$Y ${WIDTH}x$HEIGHT, editor at $editor_x,$editor_y"
}

# The menu button lies at (115, 15) of the editor; the item is chosen with the keyboard, whose
# keys reach the open menu through the plug-in window.
choose_menu_item() {
    open_menu $((editor_x + 115)) $((editor_y + 15)) "$main_window"
    local keys=()
    for _ in $(seq 1 "$1"); do keys+=(Down); done
    press_keys "$main_window" "${keys[@]}" Return
    wait_window_gone "$menu_title" || fail "the preset menu stayed open after choosing item $1"
}

ask_question() {
    choose_menu_item "$1"
    asked_title=$2
    question_id=$(find_window "$asked_title")
    [ -n "$question_id" ] || fail "no question \"$asked_title\" after item $1 of the preset menu"
}

answer_question() {
    press_keys "$question_id" "$1"
    wait_window_gone "$asked_title" || fail "the question \"$asked_title\" stayed open after $1"
}
