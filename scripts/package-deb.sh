#!/usr/bin/env bash
# Makes the Debian package dist/tolvaner_<version>_amd64.deb with CPack
# (cmake/Packaging.cmake) and tests it: installs it with apt in a clean
# Debian 12 root made by debootstrap, runs `tolvaner-batch --version` and a
# run over a corpus drawing there, and checks that the window program finds
# every library it links. The clean root is kept as a tarball in the cache
# folder outside the clone (made once), and apt's downloads beside it.
# Usage: scripts/package-deb.sh [BUILD]   (build/release by default; CI
#        passes build/ci)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$repo/build/release}")"
cache="${TOLVANER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvaner}"
corpus="${TOLVANER_CORPUS_DIR:-$repo/../shared/corpus}"

"$repo/scripts/install-deps.sh" --package

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build"
mkdir -p "$repo/dist"
# The same inputs give the same package: the files' times are the last commit's.
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$repo" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
(cd "$build" && cpack -G DEB -B "$build/cpack" >/dev/null)
deb="$(find "$build/cpack" -maxdepth 1 -name 'tolvaner_*_amd64.deb' -print -quit)"
[ -n "$deb" ] || { echo "package-deb.sh: cpack made no .deb" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$build/cpack-again" >/dev/null)
cmp -s "$deb" "$build/cpack-again/$(basename "$deb")" ||
    { echo "package-deb.sh: a second cpack made another .deb from the same build" >&2; exit 1; }
cp "$deb" "$repo/dist/"
deb="$repo/dist/$(basename "$deb")"
echo "Made $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Depends

# The clean root, once, from the Debian archive this machine's apt uses.
suite=bookworm
. "$repo/scripts/debian-mirror.sh"
mirror="$(debian_mirror "$suite")"
root_tar="$cache/debian-12-$suite-minbase.tar"
mkdir -p "$cache/apt-archives/partial"
if [ ! -f "$root_tar" ]; then
    made="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-debootstrap.XXXXXX")"
    debootstrap --variant=minbase "$suite" "$made/root" "$mirror" >"$made/log" 2>&1 ||
        { tail -20 "$made/log" >&2; rm -rf "$made"; exit 1; }
    tar -C "$made/root" -cf "$root_tar.part" .
    mv "$root_tar.part" "$root_tar"
    rm -rf "$made"
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-deb-test.XXXXXX")"
root="$scratch/root"
cleanup() {
    umount "$root/var/cache/apt/archives" 2>/dev/null || true
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$root"
tar -C "$root" -xf "$root_tar"
mount -t proc proc "$root/proc"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A root kept from a machine with another mirror takes this one's.
echo "deb $mirror $suite main" >"$root/etc/apt/sources.list"
cp "$deb" "$root/tmp/"
mkdir -p "$root/tmp/work/out"
cp "$corpus/ez_uncommon.dxf" "$root/tmp/work/図面.dxf"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$deb")" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; exit 1; }

status=0
version="$(in_root tolvaner-batch --version)"
echo "In a clean Debian 12: $version"
[ "$version" = "tolvaner-batch $(dpkg-deb --field "$deb" Version)" ] ||
    { echo "package-deb.sh: the installed program says \"$version\"" >&2; status=1; }

# The installed program must write what the build's own writes.
mkdir -p "$scratch/native/out"
cp "$root/tmp/work/図面.dxf" "$scratch/native/"
options=(--types LINE,CIRCLE,DIMENSION --layers 0 --black --mode 3)
summary="$(in_root tolvaner-batch "${options[@]}" --yes --dest /tmp/work/out /tmp/work/図面.dxf)"
echo "In a clean Debian 12: $summary"
case "$summary" in
    "1 written, 0 skipped, 0 failed; 33 entities removed, "*) ;;
    *) echo "package-deb.sh: the installed tolvaner-batch did not remove the drawing's 33 entities" >&2
       status=1 ;;
esac
"$build/cli/tolvaner-batch" "${options[@]}" --yes --dest "$scratch/native/out" \
    "$scratch/native/図面.dxf" >/dev/null
if cmp "$root/tmp/work/out/図面.dxf" "$scratch/native/out/図面.dxf"; then
    echo "In a clean Debian 12: a corpus drawing run, the same bytes as the build's"
else
    echo "package-deb.sh: the installed tolvaner-batch wrote other bytes" >&2
    status=1
fi

# Every library of the window is there (the dependencies dpkg-shlibdeps
# found), and the files the desktop needs are in place.
if in_root ldd /usr/bin/tolvaner | grep 'not found'; then
    echo "package-deb.sh: the window program lacks the libraries above" >&2
    status=1
fi
for file in /usr/share/applications/tolvaner.desktop /usr/share/icons/hicolor/scalable/apps/tolvaner.svg \
    /usr/share/man/man1/tolvaner-batch.1.gz /usr/share/tolvaner/installed.txt; do
    [ -f "$root$file" ] || { echo "package-deb.sh: $file is not installed" >&2; status=1; }
done
[ "$status" -eq 0 ] && echo "The Debian package installs and runs in a clean Debian 12."
exit "$status"
