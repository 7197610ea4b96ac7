#!/usr/bin/env bash
# The manual pages the build makes (cmake/Packaging.cmake): read in a UTF-8
# terminal they keep their Japanese (no "???") and have their sections, and
# tolvaner-batch(1)'s EXIT STATUS names every status its --help names, so the
# two cannot drift apart. Exit 77 (skipped) without man.
# Usage: man_pages_test.sh FOLDER TOLVANER_BATCH   (FOLDER: the build folder,
#        or an installed man1 folder: scripts/package-deb.sh)
set -euo pipefail
build="$1" batch="$2"
command -v man >/dev/null || { echo "no man (scripts/install-deps.sh --package)"; exit 77; }
failed=0

render() { LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$build/$1.1.gz" 2>&1; }
for page in tolvaner-batch tolvaner; do
    [ -f "$build/$page.1.gz" ] || { [ "$page" = tolvaner ] && continue; echo "no $page.1.gz"; failed=1; continue; }
    text="$(render "$page")"
    sections=(NAME SYNOPSIS DESCRIPTION FILES "SEE ALSO")
    [ "$page" = tolvaner ] || sections+=("EXIT STATUS")
    for section in "${sections[@]}"; do
        grep -qx "$section" <<<"$text" || { echo "$page(1) has no $section"; failed=1; }
    done
    if grep -q '???' <<<"$text"; then echo "$page(1) shows \"???\":"; grep '???' <<<"$text"; failed=1; fi
done
grep -q '"_3-a_壁"' <<<"$(render tolvaner-batch)" ||
    { echo "tolvaner-batch(1) lost the Japanese of its layer example"; failed=1; }

# Every number of --help's "Exit status:" paragraph is one of the page's.
statuses="$(LC_ALL=C.UTF-8 "$batch" --help | sed -n '/^Exit status:/,/^$/p' | grep -oE '\b[0-9]{1,3}\b' | sort -u)"
[ -n "$statuses" ] || { echo "tolvaner-batch --help names no exit status"; failed=1; }
listed="$(render tolvaner-batch | sed -n '/^EXIT STATUS$/,/^FILES$/p')"
for status in $statuses; do
    grep -qE "^ +([0-9]+, )*$status(,|$| )" <<<"$listed" ||
        { echo "tolvaner-batch(1)'s EXIT STATUS lacks $status, which --help names"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "manual pages: UTF-8, their sections, the exit statuses of --help"
exit "$failed"
