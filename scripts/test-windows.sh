#!/usr/bin/env bash
# Builds the core (no window) for 64-bit Windows with MinGW-w64 and runs its
# tests under wine, in a wine prefix of its own that is removed afterwards.
# The prefix gets a second drive, T:, on a temporary folder, so that the rules
# that depend on drives are tested on real Windows drive letters.
# Usage: scripts/test-windows.sh [build folder]   (build/win64 by default)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build/win64}"

"$repo/scripts/install-deps.sh" --windows-cross

# Debian's wine64 package keeps its programs outside PATH; the wine package
# adds /usr/bin/wine.
wine="" wineserver=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then wine="$candidate"; break; fi
done
for candidate in /usr/lib/wine/wineserver "$(command -v wineserver || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then wineserver="$candidate"; break; fi
done
if [ -z "$wine" ] || [ -z "$wineserver" ]; then
    echo "test-windows.sh: wine64 is installed but its loader or server was not found" >&2
    exit 1
fi

cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-toolchain.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DTOLVANER_WERROR=ON \
    -DTOLVANER_BUILD_UI=OFF \
    -DTOLVANER_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build "$build"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-wine.XXXXXX")"
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap stop_wine EXIT

# The prefix is made first; the second drive is linked in while no server
# runs, since wine reads the drive letters when its services start. Then one
# server for the whole run (-p keeps it up between the test processes), so
# that no test waits for wine to start, and ctest waits for no server.
mkdir -p "$WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
mkdir -p "$scratch/drive-t"
ln -s "$scratch/drive-t" "$WINEPREFIX/dosdevices/t:"
export TOLVANER_TEST_DRIVE=T
"$wineserver" -p
"$wine" wineboot >/dev/null 2>&1

status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?

# The command-line tool under wine must give the same bytes as the native
# build for every file of the corpus. It runs once the tool is built.
compare_with_native() {
    local exe="$build/cli/tolvaner-batch.exe"
    if [ ! -f "$exe" ]; then
        echo "Corpus comparison with the native build: skipped, $exe is not built yet."
        return 0
    fi
    echo "Corpus comparison with the native build: not wired to the tool's command line yet." >&2
    return 1
}
compare_with_native || status=1

exit "$status"
