#!/usr/bin/env bash
# Opens the Standalone application's window on a virtual X display and photographs it.
#
#   standalone-window.sh <standalone executable> <screenshot.png> <home folder>
#
# The application runs with HOME set to the given folder (emptied first), so it reads and writes
# no real user files. The script waits (bounded) for the window, photographs the screen and the
# window, checks that the window's picture is not blank, ends the application and exits 0.
# Exit 77 (skipped) when the display tools are missing; 1 on a failure. Never longer than ~60 s.
set -u

readonly window_wait_s=30
readonly paint_wait_s=10

if [ "${1:-}" != "--inside-display" ]; then
    for tool in xvfb-run xwininfo import identify timeout; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages xvfb, x11-utils, imagemagick)"; exit 77; }
    done
    [ $# -eq 3 ] || { echo "usage: $0 <standalone executable> <screenshot.png> <home folder>"; exit 1; }
    [ -x "$1" ] || { echo "FAIL: no Standalone executable at $1 (build target BrenvikWobbleton_Standalone)"; exit 1; }

    exec timeout --kill-after=5 60 xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside-display "$@"
fi

shift
app=$1 screenshot=$2 home=$3
window_shot="${screenshot%.png}-window.png"

rm -rf "$home" "$screenshot" "$window_shot"
mkdir -p "$home"
. "$(dirname "$0")/standalone-driver.sh"   # window_title, end_app, fail

HOME="$home" "$app" > "$home/standalone.log" 2>&1 &
app_pid=$!

trap end_app EXIT

# The window: its id from the root window's tree, once the application has mapped it.
window_id=""
for _ in $(seq 1 $((window_wait_s * 4))); do
    kill -0 "$app_pid" 2> /dev/null || fail "the application ended before its window appeared"
    window_id=$(xwininfo -root -tree 2> /dev/null | awk -v title="\"$window_title\":" '$2 == title || index($0, title) { print $1; exit }')
    if [ -n "$window_id" ] && xwininfo -id "$window_id" 2> /dev/null | grep -q "Map State: IsViewable"; then
        break
    fi
    window_id=""
    sleep 0.25
done
[ -n "$window_id" ] || fail "no window titled \"$window_title\" within ${window_wait_s} s"

geometry=$(xwininfo -id "$window_id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
echo "window $window_id, $geometry"

# The window is painted once it shows more than a few colours (an audio-device warning or the
# framework's "input muted" banner may be part of it; both leave the plug-in's editor visible).
colours=0
for _ in $(seq 1 $((paint_wait_s * 2))); do
    sleep 0.5
    import -window "$window_id" "png:$window_shot" 2> /dev/null || continue
    colours=$(identify -format "%k" "$window_shot" 2> /dev/null || echo 0)
    [ "${colours:-0}" -gt 200 ] && break
done

import -window root "png:$screenshot" 2> /dev/null || fail "no screenshot of the display"
echo "screenshot $screenshot ($(identify -format "%wx%h" "$screenshot")), window $window_shot: $colours colours"

[ "${colours:-0}" -gt 200 ] || fail "the window's picture is blank or nearly so ($colours colours)"
kill -0 "$app_pid" 2> /dev/null || fail "the application ended while its window was open"

end_app
trap - EXIT
echo "PASS"
exit 0
