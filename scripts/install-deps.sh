#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test
# Tolvaner. Safe to run again: it installs only what is missing.
# Usage: scripts/install-deps.sh [--window] [--fuzz] [--format] [--windows-cross] [--package]
set -euo pipefail

# Every option installs what the native build needs before it is configured,
# help2man and gzip (its manual page) included, so that the order in which
# the scripts are run does not matter.
# util-linux (setpriv) and e2fsprogs (mkfs.ext4): the tests that run the
# program as another user and on a loop-mounted file system.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-ipafont-gothic fontconfig imagemagick python3-ezdxf
          util-linux e2fsprogs help2man gzip)
for arg in "$@"; do
    case "$arg" in
        --window) packages+=(xvfb xauth xdotool) ;;
        --fuzz) packages+=(clang libclang-rt-14-dev) ;;
        --format) packages+=(clang-format-14 git) ;;
        --windows-cross) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 googletest) ;;
        # The zip, the installer and the .deb (CPack's DEB generator runs
        # file), and the clean root the .deb is tested in; the icon drawn
        # from its SVG.
        --package) packages+=(dpkg-dev file debootstrap nsis zip unzip librsvg2-bin imagemagick
                              lintian desktop-file-utils appstream man-db groff-base) ;;
        *) echo "install-deps.sh: unknown option $arg" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
