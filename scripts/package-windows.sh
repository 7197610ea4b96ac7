#!/usr/bin/env bash
# Makes the Windows packages from the cross build (scripts/build-windows.sh):
#   dist/tolvaner-<version>-windows-x64.zip        unpack and start tolvaner.exe
#   dist/tolvaner-<version>-windows-x64-setup.exe  the installer (NSIS)
#   dist/qt6-base-<version>-source.tar              the source of Qt's DLLs
# Both packages hold tolvaner.exe, tolvaner-batch.exe, the Qt DLLs and plugins
# the window loads (what windeployqt would copy for Widgets), a README in
# Japanese and English, the user's guides (docs\) and in LICENSES\ the licences: the project's, Qt's
# LGPL-3 and GPL-3, the notices of the third-party code inside Qt's DLLs,
# the exact recipe they were built by, and where their source is (the tar
# beside the packages). The compiler's runtimes are linked into the programs
# and Qt's DLLs, so no MinGW DLL is shipped. The same inputs give the same
# packages (SOURCE_DATE_EPOCH, the last commit's time by default): the
# programs are built a second time and the two zips must be identical.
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
for file in BUILT-FROM.txt THIRD-PARTY-NOTICES.txt LICENSE.LGPL-3.0.txt LICENSE.GPL-3.0.txt; do
    [ -f "$qt/$file" ] || { echo "package-windows.sh: the Qt cache $qt has no $file" >&2; exit 1; }
done
version="$(sed -n 's/^project(tolvaner VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
name="tolvaner-$version-windows-x64"
qt_source_version="$(sed -n "s/^Source: Debian's source package qt6-base \([^,]*\),.*/\1/p" "$qt/BUILT-FROM.txt")"
[ -n "$qt_source_version" ] || { echo "package-windows.sh: $qt/BUILT-FROM.txt names no source package" >&2; exit 1; }
source_tar_name="qt6-base-$qt_source_version-source.tar"

# The same inputs give the same packages: every time stamp is the last
# commit's (file times in the zip and the installer, the .exe files carry
# none: cmake/mingw-w64-toolchain.cmake), the entries in one order.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$repo" log -1 --format=%ct 2>/dev/null)" ||
        { echo "package-windows.sh: not a git clone: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
export TZ=UTC  # a zip's times are local times

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-package.XXXXXX")"
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    if [ -n "${WINEPREFIX:-}" ]; then wine_prefix_stop; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$repo/dist"

# The source Qt's DLLs were built from (Debian's source package: .dsc,
# .orig.tar.xz, .debian.tar.xz), beside the packages, as Qt's LGPL-3 asks
# of whoever ships the DLLs; the same bytes from the same files.
source_tar="$repo/dist/$source_tar_name"
mkdir -p "$scratch/qt-source"
cp "$qt/source/"* "$scratch/qt-source/"
touch -d "@$SOURCE_DATE_EPOCH" "$scratch/qt-source" "$scratch/qt-source/"*
tar -C "$scratch/qt-source" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner --format=gnu -cf "$source_tar" .
dsc="$(find "$scratch/qt-source" -name 'qt6-base_*.dsc' -print -quit)"
[ -n "$dsc" ] || { echo "package-windows.sh: $qt/source holds no .dsc" >&2; exit 1; }
# Every file the .dsc lists is there with its checksum.
sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)/\1  \2/p' "$dsc" >"$scratch/qt-source.sha256"
[ -s "$scratch/qt-source.sha256" ] || { echo "package-windows.sh: $dsc lists no files" >&2; exit 1; }
(cd "$scratch/qt-source" && sha256sum --quiet -c "$scratch/qt-source.sha256") ||
    { echo "package-windows.sh: the Qt source in $qt/source is not what its .dsc lists" >&2; exit 1; }
echo "Made $source_tar ($(du -h "$source_tar" | cut -f1))"

# Where the source is, for LICENSES\Qt-SOURCE.txt.
write_source_note() {
    echo "The Qt DLLs in this package (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the"
    echo "plugins in platforms\\, styles\\ and imageformats\\) are Qt $qt_source_version, under the"
    echo "GNU LGPL version 3 (Qt-LGPL-3.0.txt, with the GPL-3 it builds on, Qt-GPL-3.0.txt)."
    echo "They may be replaced by DLLs of your own build of the same Qt version."
    echo
    echo "Their complete corresponding source is distributed beside this package, in the"
    echo "same download folder, as"
    echo "  $source_tar_name ($(stat -c %s "$source_tar") bytes)"
    echo "  SHA-256 $(sha256sum "$source_tar" | cut -d' ' -f1)"
    echo "holding Debian's source package qt6-base $qt_source_version:"
    (cd "$scratch/qt-source" && for file in *; do
        echo "  $file  SHA-256 $(sha256sum "$file" | cut -d' ' -f1)"
    done)
    echo "(unpack it with: dpkg-source -x $(basename "$dsc")). The same source package is"
    echo "in Debian's archive: apt-get source qt6-base=$qt_source_version."
    echo
    echo "How the DLLs were built from it, exactly: Qt-BUILT-FROM.txt. The notices of the"
    echo "third-party code built into them (FreeType, HarfBuzz, libpng, zlib, PCRE2,"
    echo "libjpeg-turbo, double-conversion and the others Qt's attribution files list):"
    echo "Qt-THIRD-PARTY-NOTICES.txt."
}

# Stages the packages' files from a build into a folder named $name under $1.
stage_from() {
    local stage="$1/$name" from="$2"
    mkdir -p "$stage/LICENSES"
    cp "$from/app/tolvaner.exe" "$from/cli/tolvaner-batch.exe" "$stage/"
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
    sed "s/@VERSION@/$version/" "$repo/packaging/windows/README.txt" >"$1/README.txt"
    crlf "$1/README.txt" "$stage/README.txt"
    rm "$1/README.txt"
    crlf "$repo/LICENSE" "$stage/LICENSE.txt"
    # The user's guides with their pictures, where the window's Help looks
    # for them: docs\ beside tolvaner.exe (ui/help_menu.h).
    mkdir -p "$stage/docs"
    cp "$repo/docs/guide.ja.md" "$repo/docs/guide.en.md" "$stage/docs/"
    cp -r "$repo/docs/images" "$stage/docs/images"
    crlf "$qt/LICENSE.LGPL-3.0.txt" "$stage/LICENSES/Qt-LGPL-3.0.txt"
    crlf "$qt/LICENSE.GPL-3.0.txt" "$stage/LICENSES/Qt-GPL-3.0.txt"
    crlf "$qt/BUILT-FROM.txt" "$stage/LICENSES/Qt-BUILT-FROM.txt"
    crlf "$qt/THIRD-PARTY-NOTICES.txt" "$stage/LICENSES/Qt-THIRD-PARTY-NOTICES.txt"
    write_source_note >"$1/Qt-SOURCE.txt"
    crlf "$1/Qt-SOURCE.txt" "$stage/LICENSES/Qt-SOURCE.txt"
    rm "$1/Qt-SOURCE.txt"
    # The icon without the time chunks ImageMagick writes into its PNG parts.
    rsvg-convert -w 256 -h 256 "$repo/packaging/tolvaner.svg" -o "$1/icon-256.png"
    convert "$1/icon-256.png" -define png:exclude-chunks=date,time \
        -define icon:auto-resize=256,48,32,16 "$stage/tolvaner.ico"
    rm "$1/icon-256.png"
    find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# The zip of a staged folder: entries sorted, no extra attributes (owners,
# Unix times), every time the same.
zip_stage() {
    rm -f "$2"
    (cd "$1" && find "$name" | LC_ALL=C sort | zip -q -X -@ "$2")
}

stage_from "$scratch/stage" "$build"
stage="$scratch/stage/$name"

# Every licence the DLLs' contents ask for is in LICENSES\.
notices="$stage/LICENSES/Qt-THIRD-PARTY-NOTICES.txt"
for component in freetype harfbuzz-ng libpng zlib pcre2 libjpeg double-conversion; do
    tr -d '\r' <"$notices" | grep -x "  in src/3rdparty/$component" >/dev/null ||
        { echo "package-windows.sh: LICENSES\\Qt-THIRD-PARTY-NOTICES.txt has no notice of $component" >&2; exit 1; }
done
grep -q "SHA-256 $(sha256sum "$source_tar" | cut -d' ' -f1)" "$stage/LICENSES/Qt-SOURCE.txt" ||
    { echo "package-windows.sh: LICENSES\\Qt-SOURCE.txt does not name $source_tar_name" >&2; exit 1; }
grep -q -- '-DBUILD_SHARED_LIBS=ON' "$stage/LICENSES/Qt-BUILT-FROM.txt" &&
    grep -q -- '--no-insert-timestamp' "$stage/LICENSES/Qt-BUILT-FROM.txt" ||
    { echo "package-windows.sh: LICENSES\\Qt-BUILT-FROM.txt lacks the configure options or linker flags" >&2; exit 1; }

zip_file="$repo/dist/$name.zip"
zip_stage "$scratch/stage" "$zip_file"
echo "Made $zip_file ($(du -h "$zip_file" | cut -f1))"

# The same inputs give the same zip: the programs built again in a second
# build folder, staged and zipped again, byte for byte the first.
again="$build-again"
"$repo/scripts/build-windows.sh" "$again" tolvaner tolvaner-batch
stage_from "$scratch/again" "$again"
zip_stage "$scratch/again" "$scratch/again.zip"
if cmp -s "$zip_file" "$scratch/again.zip"; then
    echo "Reproducible: a second build and zip gave the same bytes ($(sha256sum "$zip_file" | cut -d' ' -f1))"
else
    echo "package-windows.sh: a second build and zip differ from $zip_file:" >&2
    diff -r "$stage" "$scratch/again/$name" >&2 || true
    exit 1
fi

# The installer's File and Delete lines, one per staged file.
files_nsh_of() {
    local stage="$1"
    echo '!ifndef UNINSTALLING'
    (cd "$stage" && find . -type d ! -name . | LC_ALL=C sort) | while read -r dir; do
        dir="${dir#./}"
        echo "  SetOutPath \"\$INSTDIR\\${dir//\//\\}\""
        (cd "$stage" && find "$dir" -maxdepth 1 -type f | LC_ALL=C sort) | while read -r file; do
            echo "  File \"$stage/$file\""
        done
    done
    echo '  SetOutPath "$INSTDIR"'
    (cd "$stage" && find . -maxdepth 1 -type f | LC_ALL=C sort) | while read -r file; do
        echo "  File \"$stage/${file#./}\""
    done
    echo '!else'
    (cd "$stage" && find . -type f | LC_ALL=C sort) | while read -r file; do
        file="${file#./}"
        echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
    done
    (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
        dir="${dir#./}"
        echo "  RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done
    echo '!endif'
}
make_installer() {
    files_nsh_of "$1" >"$1.nsh"
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$1" -DOUTFILE="$2" \
        -DFILES_NSH="$1.nsh" "$repo/packaging/windows/tolvaner.nsi"
}
setup="$repo/dist/$name-setup.exe"
make_installer "$stage" "$setup"
make_installer "$scratch/again/$name" "$scratch/again-setup.exe"
cmp -s "$setup" "$scratch/again-setup.exe" ||
    { echo "package-windows.sh: the installer made from the second build differs from $setup" >&2; exit 1; }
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
