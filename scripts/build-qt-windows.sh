#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (shared DLLs) from Debian's own qt6-base source
# package with Debian's MinGW-w64 (posix threads), into a cache folder outside
# the clone, once. The folder's name holds a hash of this script, so a change
# to how Qt is built makes a new one; a later call finds the finished folder
# and returns at once. The scratch tree is removed once Qt is installed.
# Prints the installed prefix on standard output; everything else goes to
# standard error, so that the callers' $(...) takes the prefix alone and the
# build's progress still shows in their logs.
# Usage: scripts/build-qt-windows.sh [jobs]   (8 by default, or $JOBS)
# Environment: TOLVANER_CACHE_DIR (default ${XDG_CACHE_HOME:-$HOME/.cache}/tolvaner)
set -euo pipefail
exec 3>&1 1>&2
repo="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-${JOBS:-8}}"

qt_version=6.4.2
debian_version=6.4.2+dfsg-10
hash="$(sha256sum "$repo/scripts/build-qt-windows.sh" | cut -c1-12)"
cache="${TOLVANER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvaner}"
prefix="$cache/qt-$qt_version-mingw-$hash"

found_in_cache() {
    if [ -f "$prefix/.complete" ]; then
        echo "Qt $qt_version for Windows: found in the cache"
        echo "$prefix" >&3
        exit 0
    fi
}
found_in_cache
# One build at a time: a second caller waits for the first and then finds
# its result.
mkdir -p "$cache"
exec 9>"$cache/.qt-build.lock"
flock 9
found_in_cache

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }

packages=(dpkg-dev cmake ninja-build perl python3 g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
          qt6-base-dev qt6-base-dev-tools)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The cross build uses the host's moc, rcc and uic, so the host Qt must be the
# very version whose source is built.
host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
if [ "$host_version" != "$debian_version" ]; then
    echo "build-qt-windows.sh: the host's Qt is $host_version, this script builds $debian_version;" >&2
    echo "  the host's Qt tools generate code for their own version, so the two must agree." >&2
    exit 1
fi

# The scratch tree (about 3 GB) is kept when the build fails, so that a second
# call goes on where the first stopped; it is removed once Qt is installed,
# and the trees of other versions of this script go at the start.
scratch="$cache/qt-build-$hash"
for old in "$cache"/qt-build-*; do
    if [ -d "$old" ] && [ "$old" != "$scratch" ]; then rm -rf "$old"; fi
done
mkdir -p "$scratch"
chmod 755 "$scratch"  # apt's download user writes into it

# apt-get source needs a deb-src entry for the suite the machine runs. It is
# added as a source list of its own, on the archive the machine's own apt
# sources use, and read in a separate update, so the machine's own lists are
# neither changed nor refreshed.
. /etc/os-release
suite="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
. "$repo/scripts/debian-mirror.sh"
mirror="$(debian_mirror "$suite")"
cat >"$scratch/deb-src.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
mkdir -p "$scratch/apt/lists/partial"
apt_source=(-o Dir::Etc::SourceList="$scratch/deb-src.sources" -o Dir::Etc::SourceParts=-
            -o Dir::State::Lists="$scratch/apt/lists" -o APT::Get::List-Cleanup=0)
source_dir="$(find "$scratch" -maxdepth 1 -type d -name "qt6-base-*" -print -quit)"
if [ -z "$source_dir" ]; then
    $sudo apt-get "${apt_source[@]}" update -qq
    (cd "$scratch" && apt-get "${apt_source[@]}" source -qq "qt6-base=$debian_version")
    source_dir="$(find "$scratch" -maxdepth 1 -type d -name "qt6-base-*" -print -quit)"
    [ -n "$source_dir" ] || { echo "build-qt-windows.sh: apt-get source unpacked no qt6-base folder" >&2; exit 1; }
fi

cat >"$scratch/mingw.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
EOF

# Debian's +dfsg tarball lacks the tablet header and the bundled SQLite, hence
# the two features turned off. Only what the window uses is built: Core, Gui,
# Widgets, Test and the windows, offscreen and minimal platform plugins. The
# compiler's runtimes (libstdc++, libgcc, winpthread) are linked into every
# DLL (-static in the toolchain above), so the DLLs need no compiler DLLs
# beside them, like the project's programs. The PE headers carry no link
# time, so the same source and compiler give the same DLLs.
# Direct2D stays on: without it 6.4.2 fails to link its DirectWrite fonts.
qt_flags=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_tabletevent=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
)
cmake -S "$source_dir" -B "$scratch/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$scratch/mingw.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${qt_flags[@]}"
cmake --build "$scratch/build" --parallel "$jobs"
rm -rf "$prefix"
cmake --install "$scratch/build" >/dev/null

# Where the DLLs' source is and how they were made, for the packages' licence
# notes: Qt's LGPL-3 asks for the means to rebuild them, so the recipe names
# every tool's version, option and flag, and the source package itself is
# kept beside the DLLs for the packages to ship.
{
    echo "Qt $qt_version for 64-bit Windows, shared libraries, built with MinGW-w64 (GCC, posix threads)"
    echo "Source: Debian's source package qt6-base $debian_version, in source/ beside this file"
    echo "  (apt-get source qt6-base=$debian_version; https://sources.debian.org/src/qt6-base/$debian_version/)"
    echo "Tools (Debian $VERSION_ID packages):"
    for tool in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
                mingw-w64-x86-64-dev cmake ninja-build qt6-base-dev-tools; do
        echo "  $tool $(dpkg-query -W -f='${Version}' "$tool" 2>/dev/null || echo '(not installed)')"
    done
    echo "  $(x86_64-w64-mingw32-g++-posix --version | head -n1)"
    echo "CMake toolchain file (compilers, search paths, linker flags):"
    sed 's/^/  /' "$scratch/mingw.cmake"
    echo "Configured with CMake, these options:"
    printf '  %s\n' "${qt_flags[@]}"
    echo "Built with: cmake --build build; installed with: cmake --install build"
} >"$prefix/BUILT-FROM.txt"
mkdir -p "$prefix/source"
find "$scratch" -maxdepth 1 -type f -name "qt6-base_*" -exec cp {} "$prefix/source/" \;
# The notices of the third-party code built into the DLLs, as Qt's own
# attribution files list it.
python3 "$repo/scripts/qt-attributions.py" "$source_dir" >"$prefix/THIRD-PARTY-NOTICES.txt"
cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$prefix/LICENSE.LGPL-3.0.txt" 2>/dev/null ||
    cp /usr/share/common-licenses/LGPL-3 "$prefix/LICENSE.LGPL-3.0.txt"
cp /usr/share/common-licenses/GPL-3 "$prefix/LICENSE.GPL-3.0.txt"
touch "$prefix/.complete"
rm -rf "$scratch"
echo "Qt $qt_version for Windows installed"
echo "$prefix" >&3
