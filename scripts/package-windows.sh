#!/usr/bin/env bash
# Makes the Windows packages from the cross build (scripts/build-windows.sh):
#   dist/tolvaner-<version>-windows-x64.zip        unpack and start tolvaner.exe
#   dist/tolvaner-<version>-windows-x64-setup.exe  the installer (NSIS)
# Both hold tolvaner.exe, tolvaner-batch.exe, the Qt DLLs and plugins the
# window loads (what windeployqt would copy for Widgets), a README in
# Japanese and English, the user's guides (docs\) and the licences: the project's, Qt's LGPL-3 and where
# Qt's source is with the options it was built with. The compiler's runtimes
# are linked into the programs and Qt's DLLs, so no MinGW DLL is shipped.
# Then the installer is tested under wine: a silent install (/S), the files,
# the marker that makes the window keep each user's settings in their own
# %APPDATA%\Tolvaner, the Start-menu entry in all users' Start menu (and not
# the installing user's alone), the installed tolvaner-batch.exe runs, and
# the silent uninstall removes what was installed.
# Usage: scripts/package-windows.sh [build folder]   (build/win64 by default)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build/win64}"

"$repo/scripts/install-deps.sh" --package
"$repo/scripts/build-windows.sh" "$build"
. "$repo/scripts/windows-build-env.sh"
qt="$(windows_window_qt "$build" package-windows.sh)"
version="$(sed -n 's/^project(tolvaner VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
name="tolvaner-$version-windows-x64"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-package.XXXXXX")"
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    if [ -n "${WINEPREFIX:-}" ]; then wine_prefix_stop; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
stage="$scratch/$name"
mkdir -p "$stage/LICENSES"

cp "$build/app/tolvaner.exe" "$build/cli/tolvaner-batch.exe" "$stage/"
windows_stage_qt "$qt" "$stage"
# Without their symbols (a third of Qt's size); the DLLs stay replaceable.
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

# Nothing may need a DLL that is neither Windows' own nor shipped.
for binary in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
        case "$dll" in Qt6*.dll) [ -f "$stage/$dll" ] && continue ;; esac
        case "$(echo "$dll" | tr '[:upper:]' '[:lower:]')" in
            lib*.dll) echo "package-windows.sh: $(basename "$binary") needs $dll, which is not shipped" >&2
                      exit 1 ;;
        esac
    done
done

# Texts for Windows: CR LF line ends.
crlf() { sed 's/$/\r/' "$1" >"$2"; }
sed "s/@VERSION@/$version/" "$repo/packaging/windows/README.txt" >"$scratch/README.txt"
crlf "$scratch/README.txt" "$stage/README.txt"
crlf "$repo/LICENSE" "$stage/LICENSE.txt"
crlf "$qt/LICENSE.LGPL-3.0.txt" "$stage/LICENSES/Qt-LGPL-3.0.txt"
crlf "$qt/LICENSE.GPL-3.0.txt" "$stage/LICENSES/Qt-GPL-3.0.txt"
crlf "$qt/BUILT-FROM.txt" "$stage/LICENSES/Qt-SOURCE.txt"
# The user's guides with their pictures, where the window's Help looks for
# them: docs\ beside tolvaner.exe (ui/help_menu.h).
mkdir -p "$stage/docs"
cp "$repo/docs/guide.ja.md" "$repo/docs/guide.en.md" "$stage/docs/"
cp -r "$repo/docs/images" "$stage/docs/images"
rsvg-convert -w 256 -h 256 "$repo/packaging/tolvaner.svg" -o "$scratch/icon-256.png"
convert "$scratch/icon-256.png" -define icon:auto-resize=256,48,32,16 "$stage/tolvaner.ico"

mkdir -p "$repo/dist"
zip_file="$repo/dist/$name.zip"
rm -f "$zip_file"
(cd "$scratch" && zip -qr -X "$zip_file" "$name")
echo "Made $zip_file ($(du -h "$zip_file" | cut -f1))"

# The installer's File and Delete lines, one per staged file.
files_nsh="$scratch/files.nsh"
{
    echo '!ifndef UNINSTALLING'
    (cd "$stage" && find . -type d ! -name . | sort) | while read -r dir; do
        dir="${dir#./}"
        echo "  SetOutPath \"\$INSTDIR\\${dir//\//\\}\""
        (cd "$stage" && find "$dir" -maxdepth 1 -type f | sort) | while read -r file; do
            echo "  File \"$stage/$file\""
        done
    done
    echo '  SetOutPath "$INSTDIR"'
    (cd "$stage" && find . -maxdepth 1 -type f | sort) | while read -r file; do
        echo "  File \"$stage/${file#./}\""
    done
    echo '!else'
    (cd "$stage" && find . -type f | sort) | while read -r file; do
        file="${file#./}"
        echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
    done
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
        dir="${dir#./}"
        echo "  RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done
    echo '!endif'
} >"$files_nsh"
setup="$repo/dist/$name-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" \
    -DFILES_NSH="$files_nsh" "$repo/packaging/windows/tolvaner.nsi"
echo "Made $setup ($(du -h "$setup" | cut -f1))"

# The installer under wine.
. "$repo/scripts/wine-prefix.sh"
wine_prefix_start "$scratch"
installed="$WINEPREFIX/drive_c/Program Files/Tolvaner"
appdata="$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')"
appdata_unix="$("$wine" winepath -u "$appdata" 2>/dev/null | tr -d '\r')"
appdata_unix="${appdata_unix%/}"
programdata="$("$wine" cmd /c echo %ProgramData% 2>/dev/null | tr -d '\r')"
programdata_unix="$("$wine" winepath -u "$programdata" 2>/dev/null | tr -d '\r')"
all_users_menu="${programdata_unix%/}/Microsoft/Windows/Start Menu/Programs/Tolvaner"
"$wine" "$setup" /S
failed=0
(cd "$stage" && find . -type f) | while read -r file; do
    cmp -s "$stage/$file" "$installed/$file" || { echo "Installer: $file not installed" >&2; exit 1; }
done || failed=1
for file in "$installed/uninstall.exe" "$installed/installed.txt" "$all_users_menu/Tolvaner.lnk"; do
    [ -f "$file" ] || { echo "Installer: $file is missing" >&2; failed=1; }
done
[ ! -e "$appdata_unix/Microsoft/Windows/Start Menu/Programs/Tolvaner" ] ||
    { echo "Installer: the Start-menu entry is the installing user's alone" >&2; failed=1; }
reported="$("$wine" "C:\\Program Files\\Tolvaner\\tolvaner-batch.exe" --version | tr -d '\r')"
[ "$reported" = "tolvaner-batch $version" ] ||
    { echo "Installer: the installed tolvaner-batch.exe says \"$reported\"" >&2; failed=1; }
# The uninstaller runs from a copy of itself in the temporary folder and
# returns at once; the copy is waited for by the files it removes.
"$wine" "C:\\Program Files\\Tolvaner\\uninstall.exe" /S
for _ in $(seq 1 120); do
    [ -e "$installed" ] || break
    sleep 0.5
done
if [ -e "$installed" ] || [ -e "$all_users_menu" ]; then
    echo "Uninstaller: left behind:" >&2
    find "$installed" "$all_users_menu" 2>/dev/null >&2 || true
    failed=1
fi
# The Start-menu entry stays inside the prefix: nothing in the home of
# whoever runs this.
wine_home_untouched || failed=1
[ "$failed" -eq 0 ] || exit 1
echo "Installer tested under wine: silent install, files in place, silent uninstall removes them," \
    "nothing written into the home folder."
