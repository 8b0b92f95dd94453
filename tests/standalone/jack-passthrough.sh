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
#    through the effect. What comes back must equal the host program's offline render of the
#    same signal with the same state (depth 0 keeps the comparison free of the oscillator's
#    phase, which depends on how long the Standalone ran before the signal came).
# 3. The server goes away while "Audio/MIDI Settings" is open: the Standalone keeps running
#    (settings-server-gone.png shows what the settings say then).
# 4. The server comes back: with the probe's clients registered again, the user opens "Audio/MIDI
#    Settings..." again from the Options menu and chooses the probe as output and as input in the
#    device boxes (xdotool, as a user does); the signal then passes through the effect again and
#    must again equal the offline render. Then the Standalone quits when asked.
#
# The Standalone runs with HOME set to a folder of its own. The server, the probe and the
# Standalone are always stopped at the end, also on failure. Exit 0 on success, 1 on failure,
# 77 (skipped) when jackd or the display tools are missing. Never longer than ~170 s.
set -u

if [ "${1:-}" != "--inside-display" ]; then
    for tool in jackd jack_lsp xvfb-run xwininfo xdotool timeout; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages jackd2, xvfb, x11-utils, xdotool)"; exit 77; }
    done
    [ $# -eq 4 ] || { echo "usage: $0 <standalone> <wobbleton_jack_probe> <brenvik-wobbleton> <work folder>"; exit 1; }
    for program in "$1" "$2" "$3"; do
        [ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
    done
    exec timeout --kill-after=10 170 xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$0" --inside-display "$@"
fi

shift
standalone=$1 probe=$2 host_program=$3 work=$4

rm -rf "$work"
mkdir -p "$work/home/.config"
cd "$work" || exit 1

readonly settings="$work/home/.config/Brenvik Wobbleton.settings"
readonly window_title="Brenvik Wobbleton"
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

window_shown() {
    local id
    id=$(xwininfo -root -tree 2> /dev/null | awk -v title="\"$window_title\":" 'index($0, title) { print $1; exit }')
    [ -n "$id" ] && xwininfo -id "$id" 2> /dev/null | grep -q "Map State: IsViewable"
}

start_standalone() {
    HOME="$work/home" "$standalone" > "$work/standalone.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 1 120); do
        kill -0 "$app_pid" 2> /dev/null || fail "the Standalone ended before its window appeared"
        window_shown && return 0
        sleep 0.25
    done
    fail "no Standalone window within 30 s"
}

# Closes the Standalone's window (it then quits) and expects it gone, cleanly, within a few
# seconds: a hung message thread or a crash on the way out fails.
quit_standalone() {
    kill -0 "$app_pid" 2> /dev/null || fail "the Standalone is not running ($1)"
    "$probe" close-window "$window_title" || fail "cannot close the Standalone's window ($1)"
    for _ in $(seq 1 50); do
        if ! kill -0 "$app_pid" 2> /dev/null; then
            wait "$app_pid"
            local status=$?
            app_pid=""
            [ "$status" -eq 0 ] || fail "the Standalone ended with status $status ($1)"
            return 0
        fi
        sleep 0.1
    done
    fail "the Standalone did not quit within 5 s ($1)"
}

# Synchronous mode with a long client timeout: on a busy machine the server waits for a slow
# client instead of skipping it (the probe plays a take again if a cycle is lost all the same).
start_server() {
    jackd -n "$server" -r -S -t 5000 -d dummy -r 48000 -p 256 >> jackd.log 2>&1 &
    jackd_pid=$!
    for _ in $(seq 1 40); do
        jack_lsp > /dev/null 2>&1 && break
        kill -0 "$jackd_pid" 2> /dev/null || fail "jackd ended"
        sleep 0.25
    done
    jack_lsp > /dev/null 2>&1 || fail "the JACK server \"$server\" did not come up"
}

# The probe's clients, registered after the server's own "system" ports: in the Standalone's
# device boxes "system" is item 1 and the probe item 2.
start_probe() {  # recorded file
    : > probe-run.log
    "$probe" run "$source_client" "$sink_client" signal.wav "$1" 60 > probe-run.log 2>&1 &
    probe_pid=$!
    for _ in $(seq 1 40); do
        grep -q "probe ready" probe-run.log && break
        kill -0 "$probe_pid" 2> /dev/null || fail "the probe ended: $(cat probe-run.log)"
        sleep 0.25
    done
    grep -q "probe ready" probe-run.log || fail "the probe did not register with the server"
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

window_id_of() {  # title
    local id
    for id in $(xdotool search --name "^$1\$" 2> /dev/null); do
        xwininfo -id "$id" 2> /dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return; }
    done
}

# Opens "Audio/MIDI Settings..." from the Options button (top left), whose menu opens at the
# mouse with that item just below and right of it; prints the dialog's window id.
open_settings() {
    local X Y WIDTH HEIGHT SCREEN WINDOW main_window dialog=""
    main_window=$(window_id_of "$window_title")
    [ -n "$main_window" ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    xdotool mousemove $((X + 30)) $((Y + 12)) click 1
    sleep 1
    xdotool mousemove $((X + 90)) $((Y + 21)) click 1
    for _ in $(seq 1 40); do
        dialog=$(window_id_of "Audio/MIDI Settings")
        [ -n "$dialog" ] && break
        sleep 0.25
    done
    sleep 1
    echo "$dialog"
}

# Opens a device box of the settings dialog at (x, y) of the dialog and picks its item n with
# the keyboard, as a user does; opening the box reads the device list again.
choose_device() {  # dialog id, x, y, n, what
    local X Y WIDTH HEIGHT SCREEN WINDOW keys=()
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
    sleep 1
    for _ in $(seq 1 "$4"); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
    sleep 1.5
    import -window root "$work/settings-$5.png" 2> /dev/null || true
}

"$probe" x-atoms || fail "cannot prepare the display"

# --- the signal, the state and the offline render --------------------------------------------
"$probe" signal signal.wav padded.wav > probe.log 2>&1 || fail "cannot make the test signal"
"$host_program" --block 256 --set depthAmount=0 --set level=0.3 --save-state state.bin padded.wav expected.wav \
    > host.log 2>&1 || fail "the offline render failed: $(cat host.log)"
"$probe" settings state.bin "$source_client" "$sink_client" "$settings" >> probe.log 2>&1 || fail "cannot write the settings"

# --- 1. no server ------------------------------------------------------------------------------
start_standalone
sleep 2
kill -0 "$app_pid" 2> /dev/null || fail "the Standalone ended without a JACK server"
quit_standalone "without a JACK server"
echo "no server: the Standalone ran and quit"

# --- 2. through the effect ---------------------------------------------------------------------
# Synchronous mode with a long client timeout: on a busy machine the server waits for a slow
# client instead of skipping it (the probe plays a take again if a cycle is lost all the same).
start_server
start_probe recorded.wav

cp "$settings" settings-used.xml  # the Standalone rewrites its settings when it quits
start_standalone
finish_probe recorded.wav

# --- 3. the server goes away, with the settings open ---------------------------------------------
dialog=$(open_settings)
[ -n "$dialog" ] || fail "the Options menu opened no \"Audio/MIDI Settings\" dialog"
stop_process "$jackd_pid" 5 || fail "jackd did not stop"
jackd_pid=""
sleep 3
import -window root "$work/settings-server-gone.png" 2> /dev/null || true
kill -0 "$app_pid" 2> /dev/null || fail "the Standalone ended when the JACK server went away"
window_shown || fail "the Standalone's window is gone since the JACK server went away"
"$probe" close-window "Audio/MIDI Settings" || fail "cannot close the settings"
sleep 1
[ -z "$(window_id_of "Audio/MIDI Settings")" ] || fail "the settings did not close"
echo "server gone: the Standalone keeps running"

# --- 4. the server comes back; the device is chosen again in the settings ---------------------
start_server
start_probe recorded-again.wav

dialog=$(open_settings)
[ -n "$dialog" ] || fail "the Options menu opened no \"Audio/MIDI Settings\" dialog"

# The dialog (500 wide): the mute switch row (36), then the selector: the type box from 15, the
# device panel from 57, whose input box is its first row (24 high) and the output box two rows
# further down, both in the right 65 %. Output first: until an input is chosen no input channel
# list moves the rows.
choose_device "$dialog" 230 $((36 + 57 + 42 + 12)) 2 output
choose_device "$dialog" 230 $((36 + 57 + 12)) 2 input
finish_probe recorded-again.wav
echo "server back: the device chosen again in the settings passes the signal through the effect"

quit_standalone "after the JACK server came back"

echo "PASS"
exit 0
