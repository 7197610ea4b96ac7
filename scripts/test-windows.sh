#!/usr/bin/env bash
# Builds Tolvaner for 64-bit Windows with MinGW-w64 (scripts/build-windows.sh:
# the window against Qt for Windows, built once into a cache) and runs its
# tests under wine, in a wine prefix of its own that is removed afterwards;
# the window's tests run on Qt's offscreen platform.
# The prefix gets a second drive, T:, on a temporary folder, so that the rules
# that depend on drives are tested on real Windows drive letters.
# Usage: scripts/test-windows.sh [build folder]   (build/win64 by default)
#   TOLVANER_WINDOWS_UI=OFF: the core alone, without Qt.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build/win64}"

"$repo/scripts/build-windows.sh" "$build"
. "$repo/scripts/windows-build-env.sh"
qt="$(windows_qt "$build")"

. "$repo/scripts/wine-prefix.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-wine.XXXXXX")"
# shellcheck disable=SC2317  # run by the trap
stop_wine() {
    wine_prefix_stop
    rm -rf "$scratch"
}
trap stop_wine EXIT

# The second drive is linked in while no server runs.
link_drive_t() {
    mkdir -p "$scratch/drive-t"
    ln -s "$scratch/drive-t" "$WINEPREFIX/dosdevices/t:"
}
wine_prefix_start "$scratch" link_drive_t
export TOLVANER_TEST_DRIVE=T
if [ -n "$qt" ]; then
    # The window's tests find Qt's DLLs through WINEPATH. wine passes no
    # variable named QT_* to Windows programs, so the offscreen platform's
    # font folder (the IPA fonts) is set in the prefix's registry.
    WINEPATH="$(wine_path "$qt/bin")"
    export WINEPATH
    fonts="$(fc-match -f '%{file}' IPAGothic)"
    "$wine" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ \
        /d "$(wine_path "$(dirname "$fonts")")" /f >/dev/null 2>&1
fi

status=0
if ! ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}"; then
    # Under a heavy parallel load wine now and then fails to start a test
    # process at all (the test "fails" in a few milliseconds with no output).
    # The failed tests run again one at a time; one that fails again fails
    # the run.
    echo "test-windows.sh: running the failed tests again, one at a time" >&2
    ctest --test-dir "$build" --output-on-failure --rerun-failed || status=$?
fi

# The command-line tool under wine must write the same bytes as the native
# build: every file of the corpus, read from the T: drive under a Japanese
# folder name, filtered with a few sets of options.
compare_with_native() {
    local exe="$build/cli/tolvaner-batch.exe"
    local corpus="${TOLVANER_CORPUS_DIR:-$repo/../shared/corpus}"
    if [ ! -f "$exe" ]; then
        echo "Corpus comparison with the native build: skipped, $exe is not built."
        return 0
    fi
    if [ ! -d "$corpus" ]; then
        echo "Corpus comparison with the native build: skipped, no corpus at $corpus." >&2
        return 1
    fi
    local native
    native="$(native_batch)" || return 1

    local drive="$scratch/drive-t" folder="入力"
    mkdir -p "$drive/$folder"
    cp "$corpus"/*.dxf "$drive/$folder/"
    cp "$corpus/jw_settings.dxf" "$drive/$folder/図面.dxf"
    local names=() native_files=() wine_files=()
    for path in "$drive/$folder"/*.dxf; do names+=("$(basename "$path")"); done
    for name in "${names[@]}"; do
        native_files+=("$drive/$folder/$name")
        wine_files+=("T:\\$folder\\$name")
    done

    local failed=0 run=0 options
    while read -r options; do
        run=$((run + 1))
        local out="出力-$run"
        mkdir -p "$drive/native/$out" "$drive/wine/$out"
        local native_status=0 wine_status=0
        # shellcheck disable=SC2086  # the options are words
        "$native" $options --yes --dest "$drive/native/$out" "${native_files[@]}" \
            >"$drive/native-$run.log" 2>&1 || native_status=$?
        # wine reads its arguments in the locale's character set.
        # shellcheck disable=SC2086
        LC_ALL=C.UTF-8 "$wine" "$exe" $options --yes --dest "T:\\wine\\$out" "${wine_files[@]}" \
            >"$drive/wine-$run.log" 2>&1 || wine_status=$?
        local written native_summary wine_summary
        written="$(find "$drive/native/$out" -type f | wc -l)"
        native_summary="$(grep -E '^[0-9]+ written, ' "$drive/native-$run.log" || true)"
        wine_summary="$(grep -E '^[0-9]+ written, ' "$drive/wine-$run.log" | tr -d '\r' || true)"
        if [ "$native_status" -ne "$wine_status" ]; then
            echo "Corpus run $run ($options): exit status $native_status native, $wine_status under wine" >&2
            failed=1
        elif [ "$written" -eq 0 ]; then
            echo "Corpus run $run ($options): the native build wrote nothing to compare" >&2
            failed=1
        elif ! diff -r "$drive/native/$out" "$drive/wine/$out" >&2; then
            echo "Corpus run $run ($options): the outputs differ" >&2
            failed=1
        elif [ "$native_summary" != "$wine_summary" ]; then
            echo "Corpus run $run ($options): \"$native_summary\" native, \"$wine_summary\" under wine" >&2
            failed=1
        else
            echo "Corpus run $run ($options): $written files, byte-identical; $native_summary"
        fi
    done <<'RUNS'
--types LINE,TEXT,CIRCLE,ARC,INSERT,POLYLINE,LWPOLYLINE,MTEXT,DIMENSION --layers 0,tracé --mode 3
--types LINE,TEXT,POINT,CIRCLE,ARC --layers 2-5,F-F,0-2,0-0 --group-numbers --black --mode 2
--types HATCH,SPLINE,SOLID,3DFACE,POLYLINE,VERTEX,SEQEND,INSERT,ATTRIB --layers 0,1,2,3,A-WALL,Defpoints --black --mode 3
--types LINE,TEXT,INSERT,DIMENSION,HATCH,MTEXT,LWPOLYLINE --layers 0,A-WALL,tracé --max-lines 0 --exact-layers --black --mode 3
RUNS
    return "$failed"
}
compare_with_native || status=1

exit "$status"
