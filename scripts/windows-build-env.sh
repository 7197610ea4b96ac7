# shellcheck shell=bash
# Sourced by the scripts that use the cross build of scripts/build-windows.sh
# (test-windows.sh, smoke-windows.sh, package-windows.sh): what the build was
# made with, the window's Qt files laid out beside it, and the native
# tolvaner-batch the Windows one is compared with.
#   . scripts/windows-build-env.sh
#   qt="$(windows_qt "$build")"        # Qt for Windows of the build (empty: the core alone)
#   windows_window_qt "$build" NAME   # the same, or fails (NAME: the caller) when
#                                     # there is no window built against Qt
#   windows_stage_qt "$qt" DIR        # Qt's DLLs and the plugins the window loads, into DIR
#   native="$(native_batch)"          # builds the native tolvaner-batch, prints its path

windows_build_env_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The Qt folder the build was configured with (TOLVANER_WINDOWS_QT in its
# cache), empty when it was built without the window.
windows_qt() {
    sed -n 's/^TOLVANER_WINDOWS_QT:[A-Z]*=//p' "$1/CMakeCache.txt"
}

# The Qt folder of a build that holds the window program; otherwise says so,
# in the caller's name, and fails.
windows_window_qt() {
    local qt
    qt="$(windows_qt "$1")"
    if [ -z "$qt" ] || [ ! -f "$1/app/tolvaner.exe" ]; then
        echo "$2: $1 has no window program built against Qt" >&2
        return 1
    fi
    printf '%s\n' "$qt"
}

# What the window loads of Qt, laid out as in the install folder (what
# windeployqt would copy for Widgets): the three DLLs beside the program,
# the platform and style plugins, and the image format plugins where Qt
# was built with them.
windows_stage_qt() {
    local qt="$1" dir="$2"
    mkdir -p "$dir/platforms" "$dir/styles"
    cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$dir/"
    cp "$qt/plugins/platforms/qwindows.dll" "$dir/platforms/"
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
    if [ -d "$qt/plugins/imageformats" ]; then
        mkdir -p "$dir/imageformats"
        cp "$qt/plugins/imageformats/"*.dll "$dir/imageformats/"
    fi
}

# The native tolvaner-batch (build/windows-native, without the window),
# whose written files the Windows program's must equal byte for byte. Its
# build's output is shown only when the build fails.
native_batch() {
    local build="$windows_build_env_repo/build/windows-native" log
    log="$(mktemp "${TMPDIR:-/tmp}/tolvaner-native.XXXXXX")"
    if ! { cmake --preset windows-native -S "$windows_build_env_repo" &&
        cmake --build "$build" --target tolvaner-batch; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "the native tolvaner-batch in $build did not build" >&2
        return 1
    fi
    rm -f "$log"
    printf '%s\n' "$build/cli/tolvaner-batch"
}
