#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite. Then what takes input from outside once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, from a clang build of its own in
# build-sanitizers/ (only the programs needed are built there): the state readers and the host
# program's file handling, each with its tests, its fuzzer over its seed corpus and a short bounded
# fuzzing run; the engine's tests, a long seeded hostile-host stress run of the processor, and the
# host-event fuzzer likewise. Last, under ThreadSanitizer in build-tsan/: the processor's tests,
# among them the host's audio, message and worker threads meeting in it, the engine's tests, and
# the standalone program's JACK device with the JACK library's threads calling in.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
trap 'echo "FAIL: stopped at: $BASH_COMMAND"' ERR

"$root/scripts/setup.sh"

cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
echo "PASS: test suite"

echo "Building the sanitized readers, host program and audio road (build-sanitizers/)"
sanitized="$root/build-sanitizers"
CC=clang CXX=clang++ cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWOBBLETON_SANITIZERS=ON -DWOBBLETON_BUILD_FUZZERS=ON -DWOBBLETON_BUILD_BENCH=OFF -DWOBBLETON_BUILD_TOOLS=OFF
cmake --build "$sanitized" --parallel "$(nproc)" --target StateFuzzer AudioFileFuzzer HostEventFuzzer brenvik-wobbleton wobbleton_tests wobbleton_engine_tests

cd "$sanitized"
ctest --output-on-failure --parallel 3 --label-regex sanitizers --no-label-summary

echo "PASS: sanitized stage"

echo "Building the processor, engine and JACK tests under ThreadSanitizer (build-tsan/)"
tsan="$root/build-tsan"
CC=clang CXX=clang++ cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWOBBLETON_THREAD_SANITIZER=ON -DWOBBLETON_BUILD_BENCH=OFF -DWOBBLETON_BUILD_TOOLS=OFF
cmake --build "$tsan" --parallel "$(nproc)" --target wobbleton_tests wobbleton_engine_tests

cd "$tsan"
ctest --output-on-failure --parallel 2 --label-regex thread-sanitizer --no-label-summary
