#!/usr/bin/env bash
# scripts/windows-build-env.sh on a build folder and a Qt folder laid out as
# scripts/build-windows.sh and scripts/build-qt-windows.sh make them: the Qt
# folder read from the build's cache, a build without the window refused in
# the caller's name, and Qt's files staged as the install folder holds them.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
. "$repo/scripts/windows-build-env.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-windows-env-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failed=0

qt="$scratch/qt"
for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Network.dll \
    plugins/platforms/qwindows.dll plugins/platforms/qminimal.dll \
    plugins/styles/qwindowsvistastyle.dll plugins/imageformats/qico.dll \
    plugins/imageformats/qjpeg.dll; do
    mkdir -p "$(dirname "$qt/$file")"
    echo "$file" >"$qt/$file"
done

# The core alone, the window without its program, the window built.
build="$scratch/build"
mkdir -p "$build"
printf 'CMAKE_BUILD_TYPE:STRING=Release\nTOLVANER_WINDOWS_QT:PATH=\n' >"$build/CMakeCache.txt"
[ -z "$(windows_qt "$build")" ] || { echo "a build without Qt named one"; failed=1; }
refused="some-script.sh: $build has no window program built against Qt"
status=0
message="$(windows_window_qt "$build" some-script.sh 2>&1)" || status=$?
[ "$status" -ne 0 ] && [ "$message" = "$refused" ] ||
    { echo "without Qt: status $status, \"$message\""; failed=1; }
printf 'TOLVANER_WINDOWS_QT:PATH=%s\n' "$qt" >"$build/CMakeCache.txt"
[ "$(windows_qt "$build")" = "$qt" ] || { echo "the build's Qt read as \"$(windows_qt "$build")\""; failed=1; }
status=0
message="$(windows_window_qt "$build" some-script.sh 2>&1)" || status=$?
[ "$status" -ne 0 ] && [ "$message" = "$refused" ] ||
    { echo "without tolvaner.exe: status $status, \"$message\""; failed=1; }
mkdir -p "$build/app" && touch "$build/app/tolvaner.exe"
[ "$(windows_window_qt "$build" some-script.sh)" = "$qt" ] || { echo "the window's Qt not given"; failed=1; }

# What the window loads, and nothing else of Qt; without image format
# plugins, no folder for them.
windows_stage_qt "$qt" "$scratch/stage"
staged="$(cd "$scratch/stage" && find . -type f | sort | tr '\n' ' ')"
expected="./Qt6Core.dll ./Qt6Gui.dll ./Qt6Widgets.dll ./imageformats/qico.dll ./imageformats/qjpeg.dll ./platforms/qwindows.dll ./styles/qwindowsvistastyle.dll "
[ "$staged" = "$expected" ] || { echo "staged: $staged"; failed=1; }
cmp -s "$qt/bin/Qt6Gui.dll" "$scratch/stage/Qt6Gui.dll" || { echo "Qt6Gui.dll not copied whole"; failed=1; }
rm -r "$qt/plugins/imageformats"
windows_stage_qt "$qt" "$scratch/stage-plain"
[ ! -e "$scratch/stage-plain/imageformats" ] || { echo "an empty imageformats folder was staged"; failed=1; }
[ -f "$scratch/stage-plain/platforms/qwindows.dll" ] || { echo "no platform plugin without imageformats"; failed=1; }
exit "$failed"
