#!/usr/bin/env bash
# "Save Preset As..." in the Standalone application's real window with the system's save dialog,
# zenity or kdialog, played by a stand-in on the PATH that records how it was asked and answers
# with a preset name that exists once the extension is added ("Lead" for "Lead.twbnp"). The
# dialog is asked to list the folder's presets and not to warn by itself; then the plug-in's
# question opens centred on the window; Return keeps the file, "y" overwrites it. Each key goes
# to the question once it is shown and has the keyboard focus (standalone-driver.sh).
#
#   standalone-save-as.sh <standalone executable> <screenshot.png> <home folder> <zenity|kdialog>
#
# Exit 77 (skipped) when the display tools are missing; 1 on a failure. Each wait gives up after
# a minute, only against a hang; the whole never takes longer than 5 minutes.
set -u

if [ "${1:-}" != "--inside-display" ]; then
    for tool in xvfb-run xwininfo xdotool import timeout; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages xvfb, x11-utils, xdotool, imagemagick)"; exit 77; }
    done
    [ $# -eq 4 ] || { echo "usage: $0 <standalone executable> <screenshot.png> <home folder> <zenity|kdialog>"; exit 1; }
    [ -x "$1" ] || { echo "FAIL: no Standalone executable at $1"; exit 1; }
    # -r: no key auto-repeat (see standalone-driver.sh).
    exec timeout --kill-after=5 300 xvfb-run -a -s "-r -screen 0 1280x1400x24" "$0" --inside-display "$@"
fi

shift
app=$1 screenshot=$2 home=$3 dialog=$4
rm -rf "$home" "$screenshot"
preset_folder="$home/Documents/Tavlen/Presets/BrenvikWobbleton"
mkdir -p "$preset_folder" "$home/bin"
. "$(dirname "$0")/standalone-driver.sh"

# The stand-in dialog: its arguments one a line, and the chosen file on its output.
cat > "$home/bin/$dialog" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$@" > "$DIALOG_ARGUMENTS"
printf '%s\n' "$DIALOG_ANSWER"
STANDIN
chmod +x "$home/bin/$dialog"

lead="$preset_folder/Lead.twbnp"
printf "the user's own" > "$lead"

# KDE_FULL_SESSION makes the framework take kdialog even where a real zenity is installed.
start_app "$app" PATH="$home/bin:$PATH" DIALOG_ARGUMENTS="$home/dialog-arguments" \
          DIALOG_ANSWER="$preset_folder/Lead" KDE_FULL_SESSION="$([ "$dialog" = kdialog ] && echo true)"

readonly question_title="Lead is already exist."

ask_question 2 "$question_title"
[ -s "$home/dialog-arguments" ] || fail "$dialog was not asked"
echo "$dialog was asked with: $(tr '\n' ' ' < "$home/dialog-arguments")"
case $dialog in
    zenity)
        grep -qx -- "--save" "$home/dialog-arguments" || fail "zenity was not asked to save"
        grep -qx -- "--file-filter=\*.twbnp" "$home/dialog-arguments" || fail "zenity was not asked to list the presets"
        ! grep -q -- "--confirm-overwrite" "$home/dialog-arguments" || fail "zenity was asked to warn by itself" ;;
    kdialog)
        grep -qx -- "--getsavefilename" "$home/dialog-arguments" || fail "kdialog was not asked to save"
        grep -qx -- "(\*.twbnp)" "$home/dialog-arguments" || fail "kdialog was not asked to list the presets" ;;
esac

read -r box_x box_y <<< "$(window_centre "$question_id")"
centre_x=$((editor_x + 265)) centre_y=$((editor_y + 325))
[ $((box_x - centre_x)) -ge -2 ] && [ $((box_x - centre_x)) -le 2 ] && [ $((box_y - centre_y)) -ge -2 ] \
    && [ $((box_y - centre_y)) -le 2 ] || fail "the question is not centred on the window ($box_x,$box_y vs $centre_x,$centre_y)"
import -window root "png:$screenshot" 2> /dev/null || fail "no screenshot"

answer_question Return
[ "$(cat "$lead")" = "the user's own" ] || fail "Return overwrote Lead.twbnp"
[ ! -e "$preset_folder/Lead" ] || fail "a file without the extension was written"

ask_question 2 "$question_title"
answer_question y
wait_until grep -q "tavlenPatch" "$lead" || fail "\"y\" did not overwrite Lead.twbnp"

end_app
trap - EXIT
echo "PASS"
exit 0
