# Shared by the scripts that drive the Standalone application's real window on a virtual X
# display with xdotool. Source it inside the display, after setting `home` (the application's
# HOME, emptied by the caller) and `preset_folder`.
#
#   start_app <executable> [VAR=value ...]   starts it (HOME=$home and the given variables),
#                                            waits for its window, sets editor_x and editor_y
#   find_window <name> <quarter seconds>      id of a viewable window of exactly that name
#   choose_menu_item <n>                      item n (1 = "Save Preset") of the preset menu
#   window_centre <id>                        "x y" of the window's centre on screen
#   end_app, fail <message>

readonly window_title="Brenvik Wobbleton"

end_app() {
    [ -n "${app_pid:-}" ] || return 0
    kill "$app_pid" 2> /dev/null || return 0
    for _ in 1 2 3 4 5 6 7 8 9 10; do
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

find_window() {
    local id
    for _ in $(seq 1 "$2"); do
        for id in $(xdotool search --name "^$1\$" 2> /dev/null); do
            xwininfo -id "$id" 2> /dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return; }
        done
        sleep 0.25
    done
}

window_centre() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

start_app() {
    local app=$1
    shift
    env HOME="$home" "$@" "$app" > "$home/standalone.log" 2>&1 &
    app_pid=$!
    trap end_app EXIT

    local window_id X Y WIDTH HEIGHT SCREEN WINDOW
    window_id=$(find_window "$window_title" 120)
    [ -n "$window_id" ] || fail "no window titled \"$window_title\""
    sleep 1.5 # first paint

    # The 530 x 650 editor sits at the bottom of the window, inside its side borders (above it:
    # the title bar, and the framework's "input muted" banner where there is no audio device).
    eval "$(xdotool getwindowgeometry --shell "$window_id")"
    local border=$(((WIDTH - 530) / 2))
    editor_x=$((X + border)) editor_y=$((Y + HEIGHT - border - 650))
    echo "window $window_id at $X,$Y ${WIDTH}x$HEIGHT, editor at $editor_x,$editor_y"
}

# The menu button lies at (115, 15) of the editor; the item is chosen with the keyboard.
choose_menu_item() {
    xdotool mousemove $((editor_x + 115)) $((editor_y + 15)) click 1
    sleep 1
    local keys=()
    for _ in $(seq 1 "$1"); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
}
