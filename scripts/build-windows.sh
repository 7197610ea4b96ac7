#!/usr/bin/env bash
# Cross-builds Tolvaner for 64-bit Windows with MinGW-w64: the window
# (tolvaner.exe, against Qt built by scripts/build-qt-windows.sh, which runs
# first and returns at once when Qt is in its cache), tolvaner-batch.exe and
# the tests, as a Release build with warnings as errors.
# Usage: scripts/build-windows.sh [build folder [target...]]
#   (build/win64 and every target by default)
#   TOLVANER_WINDOWS_UI=OFF builds the core alone, without Qt.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build/win64}"
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done
ui="${TOLVANER_WINDOWS_UI:-ON}"

"$repo/scripts/install-deps.sh" --windows-cross
qt=""
if [ "$ui" = ON ]; then
    qt="$("$repo/scripts/build-qt-windows.sh")"
fi

cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DTOLVANER_WERROR=ON \
    -DTOLVANER_BUILD_UI="$ui" \
    -DTOLVANER_WINDOWS_QT="$qt" \
    -DTOLVANER_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
cmake --build "$build" "${targets[@]}"
