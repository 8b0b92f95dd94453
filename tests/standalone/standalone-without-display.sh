#!/usr/bin/env bash
# The Standalone application where it cannot show a window: with DISPLAY unset (over ssh, in a
# headless session) or naming a display nobody serves. Like other X programs it says so in one
# line on stderr and exits with a non-zero status, at once, instead of crashing.
#
#   standalone-without-display.sh <standalone executable> <home folder>
#
# The application runs with HOME set to the given folder (emptied first). Exit 1 on a failure.
set -u

[ $# -eq 2 ] || { echo "usage: $0 <standalone executable> <home folder>"; exit 1; }
app=$1 home=$2
[ -x "$app" ] || { echo "FAIL: no Standalone executable at $app (build target BrenvikWobbleton_Standalone)"; exit 1; }

# A display number with no server behind it, far above those xvfb-run -a hands to the tests
# running beside this one (from 99 up).
free_display=999
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
    free_display=$((free_display + 1))
done

failures=0
# Each case: the DISPLAY value ("-" for unset) and the line expected on stderr.
while IFS='|' read -r display expected; do
    rm -rf "$home"
    mkdir -p "$home"
    if [ "$display" = "-" ]; then
        env -u DISPLAY HOME="$home" timeout --kill-after=5 60 "$app" > "$home/stdout" 2> "$home/stderr"
    else
        env DISPLAY="$display" HOME="$home" timeout --kill-after=5 60 "$app" > "$home/stdout" 2> "$home/stderr"
    fi
    status=$?

    # 124 and above: the time limit or a signal (a crash reads 139 here).
    if [ "$status" -eq 0 ] || [ "$status" -ge 124 ]; then
        echo "FAIL (DISPLAY $display): exit status $status, expected a plain non-zero status"
        failures=$((failures + 1))
    fi
    if ! grep -qxF "$expected" "$home/stderr"; then
        echo "FAIL (DISPLAY $display): stderr lacks the line \"$expected\""
        failures=$((failures + 1))
    fi
    echo "--- DISPLAY $display: exit status $status, stderr:"
    cat "$home/stderr"
done << EOF
-|Brenvik Wobbleton: cannot open a display (DISPLAY is not set)
|Brenvik Wobbleton: cannot open a display (DISPLAY is not set)
:$free_display|Brenvik Wobbleton: cannot open display ':$free_display'
EOF

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
