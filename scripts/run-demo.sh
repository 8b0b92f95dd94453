#!/usr/bin/env bash
# Sets up and builds, then renders the built-in phrase of plucked notes through the effect.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

out="$root/build/demo"
mkdir -p "$out"
"$root/build/host/brenvik-wobbleton" --demo "$out/wobbleton-demo.wav"
"$root/build/host/brenvik-wobbleton" --set rateSensitivity=0.5 --set depthSensitivity=0.5 --set stereo=1 \
    --channels 2 --demo "$out/wobbleton-demo-swell-stereo.wav"
