#!/usr/bin/env bash
# The overwrite question of "Save Preset" in the Standalone application's real window, on a
# virtual X display: it opens centred on the plug-in window and inside the screen, Return and
# Escape answer "NO" (the preset file keeps its contents) and "y" answers "YES" (it is replaced).
# The question is asked because the preset in use already has a file; without one (and without a
# preset folder) the file is written at once.
#
#   standalone-message-box.sh <standalone executable> <screenshot.png> <home folder>
#
# The application runs with HOME set to the given folder (emptied first). The screenshot shows
# the question over the window. Each key goes to the question once it is shown and has the
# keyboard focus (standalone-driver.sh). Exit 77 (skipped) when the display tools are missing; 1
# on a failure. Each wait gives up after a minute, only against a hang; the whole never takes
# longer than 5 minutes.
set -u

if [ "${1:-}" != "--inside-display" ]; then
    for tool in xvfb-run xwininfo xdotool import timeout; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages xvfb, x11-utils, xdotool, imagemagick)"; exit 77; }
    done
    [ $# -eq 3 ] || { echo "usage: $0 <standalone executable> <screenshot.png> <home folder>"; exit 1; }
    [ -x "$1" ] || { echo "FAIL: no Standalone executable at $1 (build target BrenvikWobbleton_Standalone)"; exit 1; }

    # -r: no key auto-repeat (see standalone-driver.sh).
    exec timeout --kill-after=5 300 xvfb-run -a -s "-r -screen 0 1280x1400x24" "$0" --inside-display "$@"
fi

shift
app=$1 screenshot=$2 home=$3
rm -rf "$home" "$screenshot"
# The preset in use, Old Timer, has a file of the user's own.
preset_folder="$home/Documents/Tavlen/Presets/BrenvikWobbleton"
mkdir -p "$preset_folder"
printf "the user's own" > "$preset_folder/Old Timer.twbnp"
. "$(dirname "$0")/standalone-driver.sh"

readonly question_title="Old Timer is already exist."
kept() { [ "$(cat "$preset_folder/Old Timer.twbnp")" = "the user's own" ]; }

start_app "$app"

ask_question 1 "$question_title"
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

answer_question Return
kept || fail "Return overwrote the preset"

ask_question 1 "$question_title"
answer_question Escape
kept || fail "Escape overwrote the preset"

ask_question 1 "$question_title"
answer_question y
wait_until grep -q "<tavlenPatch" "$preset_folder/Old Timer.twbnp" || fail "\"y\" did not save the preset"

# As on a fresh install, with no preset folder at all: "Save Preset" makes the folder and writes
# the file at once, without a question, and leaves nothing else there.
rm -rf "$home/Documents/Tavlen/Presets"
choose_menu_item 1
wait_until grep -q "<tavlenPatch" "$preset_folder/Old Timer.twbnp" 2> /dev/null \
    || fail "Save Preset wrote nothing without a preset folder"
no_viewable_window "$question_title" || fail "Save Preset asked about a file that did not exist"
[ "$(ls -A "$preset_folder")" = "Old Timer.twbnp" ] || fail "left in the preset folder: $(ls -A "$preset_folder")"

kill -0 "$app_pid" 2> /dev/null || fail "the application ended"
end_app
trap - EXIT
echo "PASS"
exit 0
