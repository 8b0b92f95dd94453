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
# 3. The server goes away: the Standalone keeps running and quits when asked.
#
# The Standalone runs with HOME set to a folder of its own. The server, the probe and the
# Standalone are always stopped at the end, also on failure. Exit 0 on success, 1 on failure,
# 77 (skipped) when jackd or the display tools are missing. Never longer than ~120 s.
set -u

if [ "${1:-}" != "--inside-display" ]; then
    for tool in jackd jack_lsp xvfb-run xwininfo timeout; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (packages jackd2, xvfb, x11-utils)"; exit 77; }
    done
    [ $# -eq 4 ] || { echo "usage: $0 <standalone> <wobbleton_jack_probe> <brenvik-wobbleton> <work folder>"; exit 1; }
    for program in "$1" "$2" "$3"; do
        [ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
    done
    exec timeout --kill-after=10 120 xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$0" --inside-display "$@"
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

# A server name no other run uses; the clients find the server through it.
server="wobbleton-test-$$-$RANDOM"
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
jackd -n "$server" -r -S -t 5000 -d dummy -r 48000 -p 256 > jackd.log 2>&1 &
jackd_pid=$!
for _ in $(seq 1 40); do
    jack_lsp > /dev/null 2>&1 && break
    kill -0 "$jackd_pid" 2> /dev/null || fail "jackd ended"
    sleep 0.25
done
jack_lsp > /dev/null 2>&1 || fail "the JACK server \"$server\" did not come up"

"$probe" run "$source_client" "$sink_client" signal.wav recorded.wav 60 >> probe.log 2>&1 &
probe_pid=$!
for _ in $(seq 1 40); do
    grep -q "probe ready" probe.log && break
    kill -0 "$probe_pid" 2> /dev/null || fail "the probe ended"
    sleep 0.25
done
grep -q "probe ready" probe.log || fail "the probe did not register with the server"

cp "$settings" settings-used.xml  # the Standalone rewrites its settings when it quits
start_standalone
wait "$probe_pid"
probe_status=$?
probe_pid=""
[ "$probe_status" -eq 0 ] || fail "the probe could not play and record through the Standalone"

"$probe" compare recorded.wav expected.wav 48000 | tee -a probe.log
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "what came back through JACK differs from the offline render"

# --- 3. the server goes away -------------------------------------------------------------------
stop_process "$jackd_pid" 5 || fail "jackd did not stop"
jackd_pid=""
sleep 3
kill -0 "$app_pid" 2> /dev/null || fail "the Standalone ended when the JACK server went away"
window_shown || fail "the Standalone's window is gone since the JACK server went away"
quit_standalone "after the JACK server went away"

echo "PASS"
exit 0
