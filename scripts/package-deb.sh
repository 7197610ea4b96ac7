#!/usr/bin/env bash
# Makes the Debian package dist/tolvaner_<version>_amd64.deb with CPack
# (cmake/Packaging.cmake) and tests it: lintian (--pedantic: no error, no
# warning, no hardening tag), then installed with apt and
# --no-install-recommends in a clean Debian 12 root made by debootstrap:
# `tolvaner-batch --version` and a run over a corpus drawing there, the
# window's --help and --version without a display, every library it links,
# a Japanese font with the captions' glyphs, every file of the desktop (the
# entry by desktop-file-validate, the AppStream entry by appstreamcli, the
# icons, the manual pages read in UTF-8 with their sections, the guides),
# and last `apt-get remove --purge` leaving nothing of the package. The clean
# root is kept as a tarball in the cache folder outside the clone (made once),
# and apt's downloads beside it.
# Usage: scripts/package-deb.sh [BUILD]   (build/release by default; CI
#        passes build/ci)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$repo/build/release}")"
cache="${TOLVANER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvaner}"
corpus="${TOLVANER_CORPUS_DIR:-$repo/../shared/corpus}"

"$repo/scripts/install-deps.sh" --package

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset release -S "$repo" -B "$build" >/dev/null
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

status=0
# lintian: no error and no warning, and none of the hardening tags that
# --pedantic shows at a lower level.
lintian_log="$(lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>&1 |
    grep -v '^running with root privileges' || true)"
if [ -n "$lintian_log" ]; then echo "lintian:"; sed 's/^/  /' <<<"$lintian_log"; fi
if grep -qE '^(E|W): |: hardening-' <<<"$lintian_log"; then
    echo "package-deb.sh: lintian finds errors, warnings or missing hardening above" >&2
    status=1
else
    echo "lintian --pedantic: no error, no warning, no hardening tag"
fi
case "$(dpkg-deb --field "$deb" Depends)" in
    "fonts-ipafont-gothic | fonts-noto-cjk, "*) ;;
    *) echo "package-deb.sh: the window's Japanese font is not a dependency" >&2; status=1 ;;
esac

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
# What the root holds before, to compare with what the purge leaves.
root_files() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/cache -o -path ./var/log \
        -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) -prune -o -print | sort)
}
in_root apt-get update -qq
root_files >"$scratch/files-before"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$deb")" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; exit 1; }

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
# found), and it answers --help and --version with no display.
if in_root ldd /usr/bin/tolvaner | grep 'not found'; then
    echo "package-deb.sh: the window program lacks the libraries above" >&2
    status=1
fi
window_version="$(in_root tolvaner --version 2>&1)" || true
[ "$window_version" = "tolvaner $(dpkg-deb --field "$deb" Version)" ] ||
    { echo "package-deb.sh: tolvaner --version without a display says \"$window_version\"" >&2; status=1; }
in_root tolvaner --help | grep -q '^Usage: tolvaner ' ||
    { echo "package-deb.sh: tolvaner --help without a display printed no usage" >&2; status=1; }

# Installed without Recommends, a font that holds the captions' glyphs
# (実行, 終了, ﾌｫﾙﾀﾞｰ) is there.
if ! in_root sh -c 'command -v fc-list' >/dev/null; then
    echo "package-deb.sh: fontconfig's fc-list is not in the root to look for the font" >&2
    status=1
elif fonts="$(in_root fc-list ':lang=ja:charset=5b9f 884c 7d42 4e86 ff8c ff6b ff99 ff80 ff9e ff70' family)" &&
    [ -n "$fonts" ]; then
    echo "In a clean Debian 12 without Recommends: the captions' font $(head -n1 <<<"$fonts")"
else
    echo "package-deb.sh: no font with the window's Japanese captions came with the package" >&2
    status=1
fi

# The files of the desktop and the documentation.
for file in /usr/share/applications/tolvaner.desktop /usr/share/icons/hicolor/scalable/apps/tolvaner.svg \
    /usr/share/metainfo/example.c_seed_195cbfd3.tolvaner.metainfo.xml \
    /usr/share/man/man1/tolvaner-batch.1.gz /usr/share/man/man1/tolvaner.1.gz \
    /usr/share/doc/tolvaner/changelog.gz /usr/share/doc/tolvaner/copyright \
    /usr/share/doc/tolvaner/guide.ja.md /usr/share/doc/tolvaner/guide.en.md \
    /usr/share/doc/tolvaner/images/page1.png /usr/share/tolvaner/installed.txt; do
    [ -f "$root$file" ] || { echo "package-deb.sh: $file is not installed" >&2; status=1; }
done
for size in 16 22 24 32 48 64 128 256; do
    icon="/usr/share/icons/hicolor/${size}x${size}/apps/tolvaner.png"
    case "$(file -b "$root$icon" 2>/dev/null)" in
        "PNG image data, $size x $size,"*) ;;
        *) echo "package-deb.sh: $icon is not a $size x $size PNG" >&2; status=1 ;;
    esac
done
desktop-file-validate "$root/usr/share/applications/tolvaner.desktop" ||
    { echo "package-deb.sh: desktop-file-validate finds the faults above" >&2; status=1; }
grep -q '^Exec=.* %F$' "$root/usr/share/applications/tolvaner.desktop" &&
    grep -q '^MimeType=.*image/vnd.dxf;' "$root/usr/share/applications/tolvaner.desktop" ||
    { echo "package-deb.sh: the desktop entry does not take DXF files (%F, image/vnd.dxf)" >&2; status=1; }
# The AppStream entry, with the desktop entry it names, as the package lays
# them out (validate-tree: the root holds other packages' entries too).
mkdir -p "$scratch/tree"
dpkg-deb -x "$deb" "$scratch/tree"
appstreamcli validate-tree --no-net "$scratch/tree" ||
    { echo "package-deb.sh: appstreamcli finds the faults above" >&2; status=1; }
# The manual pages as installed read in a UTF-8 terminal: no "???" for the
# Japanese words, their sections, the exit statuses that --help names.
"$repo/tests/scripts/man_pages_test.sh" "$root/usr/share/man/man1" "$build/cli/tolvaner-batch" ||
    { echo "package-deb.sh: the installed manual pages have the faults above" >&2; status=1; }

# Removed with --purge, and its dependencies with it, the root holds
# nothing it did not hold before.
in_root dpkg-query -L tolvaner | sort >"$scratch/package-files"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq tolvaner >"$scratch/remove.log" 2>&1 &&
    in_root env DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -qq >>"$scratch/remove.log" 2>&1 ||
    { cat "$scratch/remove.log" >&2; status=1; }
root_files >"$scratch/files-after"
left="$(comm -13 "$scratch/files-before" "$scratch/files-after")"
if in_root dpkg-query -W -f '${Status}\n' tolvaner 2>/dev/null | grep -q installed; then
    echo "package-deb.sh: tolvaner is still installed after apt-get remove --purge" >&2
    status=1
elif [ -n "$left" ]; then
    echo "package-deb.sh: apt-get remove --purge left behind:" >&2
    sed 's/^/  /' <<<"$left" >&2
    status=1
else
    echo "In a clean Debian 12: apt-get remove --purge leaves nothing ($(wc -l <"$scratch/package-files") paths of the package gone)"
fi
[ "$status" -eq 0 ] && echo "The Debian package installs, runs and goes in a clean Debian 12."
exit "$status"
