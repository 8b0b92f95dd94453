#!/usr/bin/env bash
# Opens the Standalone application's window on a virtual X display and photographs it.
#
#   standalone-window.sh <standalone executable> <screenshot.png> <home folder>
#
# The application runs with HOME set to the given folder (emptied first), so it reads and writes
# no real user files. The script waits for the window and for it to be painted (each wait gives
# up after a minute, only against a hang), photographs the screen and the window, checks that the
# window's picture is not blank, ends the application and exits 0. Exit 77 (skipped) when the
# display tools are missing; 1 on a failure. Never longer than 5 minutes.
set -u

if [ "${1:-}" != "--inside-display" ]; then
    for tool in xvfb-run xwininfo xdotool import identify timeout; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages xvfb, x11-utils, xdotool, imagemagick)"; exit 77; }
    done
    [ $# -eq 3 ] || { echo "usage: $0 <standalone executable> <screenshot.png> <home folder>"; exit 1; }
    [ -x "$1" ] || { echo "FAIL: no Standalone executable at $1 (build target BrenvikWobbleton_Standalone)"; exit 1; }

    exec timeout --kill-after=5 300 xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside-display "$@"
fi

shift
app=$1 screenshot=$2 home=$3
window_shot="${screenshot%.png}-window.png"

rm -rf "$home" "$screenshot" "$window_shot"
mkdir -p "$home"
. "$(dirname "$0")/standalone-driver.sh"

start_app "$app"

# The window is painted once it shows more than a few colours (an audio-device warning or the
# framework's "input muted" banner may be part of it; both leave the plug-in's editor visible).
colours=0
painted() {
    import -window "$main_window" "png:$window_shot" 2> /dev/null || return 1
    colours=$(identify -format "%k" "$window_shot" 2> /dev/null || echo 0)
    [ "${colours:-0}" -gt 200 ]
}
wait_until painted

import -window root "png:$screenshot" 2> /dev/null || fail "no screenshot of the display"
echo "screenshot $screenshot ($(identify -format "%wx%h" "$screenshot")), window $window_shot: $colours colours"

[ "${colours:-0}" -gt 200 ] || fail "the window's picture is blank or nearly so ($colours colours)"
kill -0 "$app_pid" 2> /dev/null || fail "the application ended while its window was open"

end_app
trap - EXIT
echo "PASS"
exit 0
