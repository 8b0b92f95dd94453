#!/bin/sh
# Instructions per sample per channel of the effect engine, counted by callgrind. Builds nothing:
# build the target wobbleton_engine_callgrind first (a Release build), e.g.
#   cmake --build build --target wobbleton_engine_callgrind
#   bench/callgrind.sh build/bench/wobbleton_engine_callgrind
# Each setting runs N and 2N blocks of 1024 samples; the difference of the two totals is the cost
# of N blocks in steady state, without start-up, set-up and input generation.
set -eu

program=${1:-$(dirname "$0")/../build/bench/wobbleton_engine_callgrind}
blocks=${BLOCKS:-64}
blockSize=1024

if [ ! -x "$program" ]; then
    echo "no program at $program (build the target wobbleton_engine_callgrind)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" "$1" "$2" > /dev/null 2> "$work/log"
    sed -n 's/^==[0-9]*== Collected : *\([0-9]*\).*/\1/p' "$work/log"
}

printf '%-28s %s\n' "setting" "instructions per sample per channel"
for setting in stereo-default stereo-stereoon-detectors mono-default mono-detectors; do
    case $setting in stereo-*) channels=2 ;; *) channels=1 ;; esac
    once=$(count "$setting" "$blocks")
    twice=$(count "$setting" $((2 * blocks)))
    awk -v a="$once" -v b="$twice" -v n="$blocks" -v s="$blockSize" -v c="$channels" -v name="$setting" \
        'BEGIN { printf "%-28s %.1f\n", name, (b - a) / (n * s * c) }'
done
