#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds with warnings as errors and runs
# every test. Usage: scripts/test.sh [preset]   (ci by default; asan too)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"

scripts/install-deps.sh --fuzz
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
