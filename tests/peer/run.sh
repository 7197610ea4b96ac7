#!/usr/bin/env bash
# The peer check: the built tolvaner-batch against ezdxf on every drawing of
# the corpus beside the repository (tests/peer/peer_check.py says what it
# compares). CI runs it after the test build.
#
# Usage: tests/peer/run.sh [BUILD] [FILE...]
#   BUILD  the build folder holding cli/tolvaner-batch (build/ci by default);
#          the program is brought up to date there first
#   FILE   only these drawings of the corpus (names, e.g. jw_settings.dxf)
# TOLVANER_CORPUS_DIR names another corpus folder (../shared/corpus by default).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="$repo/build/ci"
if [ $# -gt 0 ] && [[ "$1" != *.dxf ]]; then build="$1"; shift; fi
corpus="${TOLVANER_CORPUS_DIR:-$repo/../shared/corpus}"

"$repo/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "tests/peer/run.sh: no build in $build; run scripts/test.sh first" >&2
    exit 2
fi
cmake --build "$build" --target tolvaner-batch >/dev/null
if [ ! -d "$corpus" ]; then
    echo "tests/peer/run.sh: no corpus at $corpus (set TOLVANER_CORPUS_DIR)" >&2
    exit 2
fi
# Debian's interpreter, which holds Debian's python3-ezdxf whatever python3
# comes first on the PATH.
exec /usr/bin/python3 "$repo/tests/peer/peer_check.py" --batch "$build/cli/tolvaner-batch" \
    --corpus "$corpus" --jobs "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" "$@"
