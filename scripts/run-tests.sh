#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
