#!/usr/bin/env bash
# The overwrite question of "Save Preset" in the Standalone application's real window, on a
# virtual X display: it opens centred on the plug-in window and inside the screen, Return and
# Escape answer "NO" (the preset file is not written) and "y" answers "YES" (it is).
#
#   standalone-message-box.sh <standalone executable> <screenshot.png> <home folder>
#
# The application runs with HOME set to the given folder (emptied first). The screenshot shows
# the question over the window. Exit 77 (skipped) when the display tools are missing; 1 on a
# failure. Never longer than ~60 s.
set -u

readonly window_title="Brenvik Wobbleton"
readonly question_title="Old Timer is already exist."

if [ "${1:-}" != "--inside-display" ]; then
    for tool in xvfb-run xwininfo xdotool import timeout; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages xvfb, x11-utils, xdotool, imagemagick)"; exit 77; }
    done
    [ $# -eq 3 ] || { echo "usage: $0 <standalone executable> <screenshot.png> <home folder>"; exit 1; }
    [ -x "$1" ] || { echo "FAIL: no Standalone executable at $1 (build target BrenvikWobbleton_Standalone)"; exit 1; }

    exec timeout --kill-after=5 60 xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside-display "$@"
fi

shift
app=$1 screenshot=$2 home=$3
rm -rf "$home" "$screenshot"
# The preset folder exists (empty), so that a save can write its file there.
preset_folder="$home/Documents/Tavlen/Presets/BrenvikWobbleton"
mkdir -p "$preset_folder"

HOME="$home" "$app" > "$home/standalone.log" 2>&1 &
app_pid=$!

end_app() {
    kill "$app_pid" 2> /dev/null || return 0
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$app_pid" 2> /dev/null || return 0
        sleep 0.2
    done
    kill -9 "$app_pid" 2> /dev/null
    wait "$app_pid" 2> /dev/null
}
trap end_app EXIT

fail() {
    echo "FAIL: $*"
    echo "--- application output:"
    tail -20 "$home/standalone.log"
    exit 1
}

# The id of a viewable window with exactly that name, waiting up to $2 quarter seconds; empty if none.
find_window() {
    local id
    for _ in $(seq 1 "$2"); do
        for id in $(xdotool search --name "^$1\$" 2> /dev/null); do
            xwininfo -id "$id" 2> /dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return; }
        done
        sleep 0.25
    done
}

preset_files() { find "$preset_folder" -name "Old Timer.twbnp" | wc -l; }

window_id=$(find_window "$window_title" 120)
[ -n "$window_id" ] || fail "no window titled \"$window_title\""
sleep 1.5 # first paint

eval "$(xdotool getwindowgeometry --shell "$window_id")"
# The 530 x 650 editor sits at the bottom of the window, inside its side borders (above it: the
# title bar, and the framework's "input muted" banner where there is no audio device).
border=$(((WIDTH - 530) / 2))
editor_x=$((X + border)) editor_y=$((Y + HEIGHT - border - 650))
echo "window $window_id at $X,$Y ${WIDTH}x$HEIGHT, editor at $editor_x,$editor_y"

# "Save Preset": the menu button at (115, 15) of the editor, then the first item by keyboard.
# A busy machine may open the menu late: up to three tries, a stray menu closed in between.
ask() {
    for _ in 1 2 3; do
        xdotool mousemove $((editor_x + 115)) $((editor_y + 15)) click 1
        sleep 1
        xdotool key Down Return
        question_id=$(find_window "$question_title" 20)
        [ -n "$question_id" ] && return
        xdotool key Escape
        sleep 0.5
    done
    fail "no question \"$question_title\" after Save Preset"
}

answer() {
    xdotool key "$1"
    for _ in $(seq 1 20); do
        [ -z "$(find_window "$question_title" 1)" ] && return
    done
    fail "the question stayed open after $1"
}

ask
eval "$(xdotool getwindowgeometry --shell "$question_id")"
box_centre_x=$((X + WIDTH / 2)) box_centre_y=$((Y + HEIGHT / 2))
editor_centre_x=$((editor_x + 265)) editor_centre_y=$((editor_y + 325))
echo "question at $X,$Y ${WIDTH}x$HEIGHT, centre $box_centre_x,$box_centre_y; editor centre $editor_centre_x,$editor_centre_y"
import -window root "png:$screenshot" 2> /dev/null || fail "no screenshot"

[ $((box_centre_x - editor_centre_x)) -ge -2 ] && [ $((box_centre_x - editor_centre_x)) -le 2 ] \
    && [ $((box_centre_y - editor_centre_y)) -ge -2 ] && [ $((box_centre_y - editor_centre_y)) -le 2 ] \
    || fail "the question is not centred on the plug-in window"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1400 ] \
    || fail "the question lies partly off the screen"

answer Return
[ "$(preset_files)" -eq 0 ] || fail "Return overwrote the preset"

ask
answer Escape
[ "$(preset_files)" -eq 0 ] || fail "Escape overwrote the preset"

ask
answer y
for _ in $(seq 1 20); do
    [ "$(preset_files)" -eq 1 ] && break
    sleep 0.25
done
[ "$(preset_files)" -eq 1 ] || fail "\"y\" did not save the preset"

kill -0 "$app_pid" 2> /dev/null || fail "the application ended"
end_app
trap - EXIT
echo "PASS"
exit 0
