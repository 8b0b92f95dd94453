#!/usr/bin/env bash
# Installs what is missing (Debian 12), then configures and builds everything into build/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

packages=(juce-modules-source cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev clang libclang-rt-14-dev llvm-14
          xvfb x11-utils xdotool imagemagick libsndfile1-dev libmpg123-dev sox libpugixml-dev libjack-jackd2-dev jackd2)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
