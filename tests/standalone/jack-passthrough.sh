#!/usr/bin/env bash
# The Standalone on JACK, on a virtual X display:
#
#   jack-passthrough.sh <standalone> <wobbleton_jack_probe> <brenvik-wobbleton> <work folder>
#
# 1. No server: set to JACK while no JACK server runs, the Standalone opens its window, keeps
#    running and quits when asked.
# 2. Through the effect: a JACK server with the dummy backend (a name of its own, 48 kHz, 256
#    frames) and the probe's two clients; the Standalone, set to JACK with the probe as its input
#    and output and a plug-in state of depth 0 and level 0.3, plays the probe's test signal
#    through the effect. Once the Standalone has connected and passes a quiet tone back, the
#    probe has the server freewheel for the take: the cycles then run back to back, each waiting
#    for every client, so that a busy machine, which makes the dummy backend's timed cycles miss
#    their deadlines, cannot lose audio. What comes back must equal the host program's offline render of the same
#    signal with the same state (depth 0 keeps the comparison free of the oscillator's phase,
#    which depends on how long the Standalone ran before the signal came).
# 3. The server goes away while "Audio/MIDI Settings" is open: the Standalone keeps running
#    (settings-server-gone.png shows what the settings say then).
# 4. The server comes back: with the probe's clients registered again, the user opens "Audio/MIDI
#    Settings..." again from the Options menu and chooses the probe as output and as input in the
#    device boxes (xdotool, as a user does: each step waits for the menu or dialog it drives, and
#    for the ports the choice connects); the signal then passes through the effect again and
#    must again equal the offline render. Then the Standalone quits when asked.
#
# Nothing here depends on how the Standalone talks to JACK: only on its windows, the device
# names in its boxes and its ports. The Standalone runs with HOME set to a folder of its own.
# The server, the probe and the Standalone are always stopped at the end, also on failure. Exit
# 0 on success, 1 on failure, 77 (skipped) when jackd or the display tools are missing. Each
# wait gives up after a minute, only against a hang; the whole never takes longer than 10
# minutes.
set -u

if [ "${1:-}" != "--inside-display" ]; then
    for tool in jackd jack_lsp xvfb-run xwininfo xdotool import convert timeout flock; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages jackd2, xvfb, x11-utils, xdotool, imagemagick, util-linux)"; exit 77; }
    done
    [ $# -eq 4 ] || { echo "usage: $0 <standalone> <wobbleton_jack_probe> <brenvik-wobbleton> <work folder>"; exit 1; }
    for program in "$1" "$2" "$3"; do
        [ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
    done
    # One JACK test at a time on this machine, whichever build tree it comes from (the server name
    # is fixed, and a client's socket is named after the client alone); flock holds the lock for
    # as long as the rest runs, without handing it down to the server or the Standalone.
    # -r: no key auto-repeat (see standalone-driver.sh).
    exec flock -o /tmp/wobbleton-jack-tests.lock \
        timeout --kill-after=10 600 xvfb-run -a -s "-r -noreset -screen 0 1280x1024x24" "$0" --inside-display "$@"
fi

shift
standalone=$1 probe=$2 host_program=$3 work=$4
. "$(dirname "$0")/standalone-driver.sh"  # the waits and key presses; fail is this script's own

rm -rf "$work"
mkdir -p "$work/home/.config"
cd "$work" || exit 1

readonly settings="$work/home/.config/Brenvik Wobbleton.settings"
readonly settings_title="Audio/MIDI Settings"
readonly source_client=wobbleton-probe-source
readonly sink_client=wobbleton-probe-sink

# A server name of the tests' own; the clients find the server through it. The same name every
# run (the JACK tests run one at a time): the JACK library frees the entry of a server that died
# without unregistering only when a server of the same name starts.
server="wobbleton-test"
export JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1

jackd_pid="" probe_pid="" app_pid=""

stop_process() {  # pid [seconds]
    local pid=$1 wait_s=${2:-5}
    [ -n "$pid" ] || return 0
    kill "$pid" 2> /dev/null || return 0
    for _ in $(seq 1 $((wait_s * 10))); do
        kill -0 "$pid" 2> /dev/null || { wait "$pid" 2> /dev/null; return 0; }
        sleep 0.1
    done
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    return 1
}

cleanup() {
    stop_process "$app_pid" 2
    stop_process "$probe_pid" 2
    stop_process "$jackd_pid" 5
    # A client whose server went away never closes: its semaphore stays behind.
    rm -rf "/dev/shm/jack-$(id -u)/$server" /dev/shm/jack_sem.*_"$server"_* 2> /dev/null
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in jackd.log probe.log standalone.log; do
        [ -s "$work/$log" ] && { echo "--- $log:"; tail -15 "$work/$log"; }
    done
    exit 1
}

running() { kill -0 "$1" 2> /dev/null; }
ended() { ! running "$1"; }

start_standalone() {
    HOME="$work/home" "$standalone" > "$work/standalone.log" 2>&1 &
    app_pid=$!
    wait_until app_window_shown || fail "no Standalone window within $guard_s s"
}

# Closes the Standalone's window (it then quits) and expects it gone, cleanly: a hung message
# thread or a crash on the way out fails.
quit_standalone() {
    running "$app_pid" || fail "the Standalone is not running ($1)"
    "$probe" close-window "$window_title" || fail "cannot close the Standalone's window ($1)"
    wait_until ended "$app_pid" || fail "the Standalone did not quit within $guard_s s ($1)"
    wait "$app_pid"
    local status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the Standalone ended with status $status ($1)"
}

# Synchronous mode with a long client timeout: while the server runs on its timer (all but the
# takes, which freewheel) it waits for a slow client instead of skipping it.
start_server() {
    ! jack_lsp > /dev/null 2>&1 || fail "a JACK server named \"$server\" runs already (another test run beside this one?)"
    jackd -n "$server" -r -S -t 5000 -d dummy -r 48000 -p 256 >> jackd.log 2>&1 &
    jackd_pid=$!
    wait_until server_answers || fail "the JACK server \"$server\" did not come up"
}

server_answers() {
    running "$jackd_pid" || fail "jackd ended"
    jack_lsp > /dev/null 2>&1
}

# The probe's clients, registered after the server's own "system" ports: in the Standalone's
# device boxes "system" is item 1 and the probe item 2. The probe's own time limit covers the
# Standalone connecting (the settings steps included) and the take.
start_probe() {  # recorded file
    : > probe-run.log
    "$probe" run "$source_client" "$sink_client" signal.wav "$1" $((3 * guard_s)) > probe-run.log 2>&1 &
    probe_pid=$!
    wait_until probe_ready || fail "the probe did not register with the server"
}

probe_ready() {
    running "$probe_pid" || fail "the probe ended: $(cat probe-run.log)"
    grep -q "probe ready" probe-run.log
}

finish_probe() {  # recorded file
    wait "$probe_pid"
    local status=$?
    probe_pid=""
    cat probe-run.log >> probe.log
    [ "$status" -eq 0 ] || fail "the probe could not play and record through the Standalone: $(tail -3 probe-run.log)"
    "$probe" compare "$1" expected.wav 48000 | tee -a probe.log
    [ "${PIPESTATUS[0]}" -eq 0 ] || fail "what came back through JACK ($1) differs from the offline render"
}

# Both ports of one side of the Standalone connected to the probe's client: what a device chosen
# in the settings dialog does.
connected_to_probe() {  # "in" or "out", the probe's client
    local ch
    for ch in 1 2; do
        jack_lsp -c "$window_title:$1_$ch" 2> /dev/null | grep -q "^ *$2:" || return 1
    done
}

# Opens "Audio/MIDI Settings..." (the first item of the Options button's menu, top left of the
# window); sets dialog to its window id. The button opens its menu at the mouse as it is pressed,
# and the framework chooses the item the mouse is let go on, as a user does with press, drag and
# release. For that the framework must have seen the button held over the item, which it shows
# by highlighting it, and the menu must be older than 250 ms (a quicker release counts as part
# of the click that opened it): a minimum wait, which a busy machine only lengthens.
open_settings() {
    local X Y WIDTH HEIGHT SCREEN WINDOW main menu
    main=$(viewable_window "$window_title") || fail "the Standalone's window is gone"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    local item_x=$((X + 90)) item_y=$((Y + 21))
    focus_window "$main"
    # A press now and then lost on a busy machine (as in open_menu) is let go and made again.
    local attempt
    for attempt in 1 2 3; do
        xdotool mousemove $((X + 30)) $((Y + 12)) mousedown 1
        menu=$(find_window "$menu_title")
        [ -n "$menu" ] && break
        xdotool mouseup 1
        echo "no menu after pressing the Options button: pressing again"
        focus_window "$main"
    done
    [ -n "$menu" ] || fail "the Options button opened no menu"
    xdotool mousemove "$item_x" "$item_y"
    sleep 0.3
    wait_until item_highlighted "$menu" "$item_y" || { xdotool mouseup 1; fail "the Options menu does not highlight its first item"; }
    xdotool mouseup 1
    dialog=$(find_window "$settings_title")
    [ -n "$dialog" ] || fail "the Options menu opened no \"$settings_title\" dialog"
}

# Whether the menu's item at height y of the screen is highlighted: its text turns white (the
# others are grey).
item_highlighted() {  # menu id, y
    local X Y WIDTH HEIGHT SCREEN WINDOW brightest
    eval "$(xdotool getwindowgeometry --shell "$1")"
    brightest=$(import -window "$1" png:- 2> /dev/null \
        | convert - -crop "${WIDTH}x8+0+$(($2 - Y - 4))" -colorspace Gray -format "%[fx:maxima]" info: 2> /dev/null)
    awk -v b="${brightest:-0}" 'BEGIN { exit !(b > 0.9) }'
}

# Opens a device box of the settings dialog at (x, y) of the dialog and picks its item n with
# the keyboard, as a user does; opening the box reads the device list again and highlights the
# device in use or, without one, the last item ("<< none >>"): Down goes on from there.
choose_device() {  # dialog id, x, y, n, what
    local X Y WIDTH HEIGHT SCREEN WINDOW keys=()
    eval "$(xdotool getwindowgeometry --shell "$1")"
    open_menu $((X + $2)) $((Y + $3)) "$1"
    for _ in $(seq 1 "$4"); do keys+=(Down); done
    press_keys "$1" "${keys[@]}" Return
    wait_window_gone "$menu_title" || fail "the $5 box stayed open"
}

"$probe" x-atoms || fail "cannot prepare the display"

# --- the signal, the state and the offline render --------------------------------------------
"$probe" signal signal.wav padded.wav > probe.log 2>&1 || fail "cannot make the test signal"
"$host_program" --block 256 --set depthAmount=0 --set level=0.3 --save-state state.bin padded.wav expected.wav \
    > host.log 2>&1 || fail "the offline render failed: $(cat host.log)"
"$probe" settings state.bin "$source_client" "$sink_client" "$settings" >> probe.log 2>&1 || fail "cannot write the settings"

# --- 1. no server ------------------------------------------------------------------------------
# The window shows once the Standalone has tried its device; it must then keep running.
start_standalone
sleep 2
running "$app_pid" || fail "the Standalone ended without a JACK server"
quit_standalone "without a JACK server"
echo "no server: the Standalone ran and quit"

# --- 2. through the effect ---------------------------------------------------------------------
start_server
start_probe recorded.wav

cp "$settings" settings-used.xml  # the Standalone rewrites its settings when it quits
start_standalone
finish_probe recorded.wav

# --- 3. the server goes away, with the settings open ---------------------------------------------
open_settings
stop_process "$jackd_pid" "$guard_s" || fail "jackd did not stop"
jackd_pid=""
sleep 3  # time for the Standalone to notice and, were it to, to crash
import -window root "$work/settings-server-gone.png" 2> /dev/null || true
running "$app_pid" || fail "the Standalone ended when the JACK server went away"
viewable_window "$window_title" > /dev/null || fail "the Standalone's window is gone since the JACK server went away"
"$probe" close-window "$settings_title" || fail "cannot close the settings"
wait_window_gone "$settings_title" || fail "the settings did not close"
echo "server gone: the Standalone keeps running"

# --- 4. the server comes back; the device is chosen again in the settings ---------------------
start_server
start_probe recorded-again.wav

open_settings

# The dialog (500 wide): the mute switch row (36), then the selector: the type box from 15, the
# device panel from 57, whose input box is its first row (24 high) and the output box two rows
# further down, both in the right 65 %. Output first: until an input is chosen no input channel
# list moves the rows.
choose_device "$dialog" 230 $((36 + 57 + 42 + 12)) 2 output
wait_until connected_to_probe out "$sink_client" || fail "choosing the output did not connect the Standalone to the probe"
import -window root "$work/settings-output.png" 2> /dev/null || true
choose_device "$dialog" 230 $((36 + 57 + 12)) 2 input
finish_probe recorded-again.wav  # the probe waits for the input's connections
import -window root "$work/settings-input.png" 2> /dev/null || true
echo "server back: the device chosen again in the settings passes the signal through the effect"

quit_standalone "after the JACK server came back"

echo "PASS"
exit 0
