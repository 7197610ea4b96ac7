#!/usr/bin/env bash
# Under load: one run of tolvaner-batch over 260 drawings of 64000 lines each
# (the most files and lines a run takes), under valgrind. Memcheck must find
# no leak and no error; massif measures the heap, which may grow from the
# second file to the last only by what the run keeps of each file's names:
# the line buffers are made once and every file reuses them.
#
# Usage: scripts/soak.sh [FILES] [LINES]   (260 and 64000 by default)
# Slow (a few minutes): not part of ctest. The figures are printed at the end;
# the logs and massif's output stay in build/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

files="${1:-260}"
lines="${2:-64000}"
build=build/soak
work="$build/run"

command -v valgrind >/dev/null || { echo "soak.sh: valgrind is not installed" >&2; exit 2; }
scripts/install-deps.sh
# Optimised as released, with the symbols valgrind names in its reports.
cmake --preset soak >/dev/null
cmake --build --preset soak
program="$build/cli/tolvaner-batch"

# Drawings of exactly $lines lines, CP932 and CR LF, each a little different
# but all of one size (a longer file than any before may grow a buffer's
# capacity, which says nothing about the batch): LINE and TEXT records (10
# lines each) on the 256 group-number layers, comment lines in front to make
# up the count.
rm -rf "$work"
mkdir -p "$work/src" "$work/out"
echo "== writing $files drawings of $lines lines"
for ((i = 1; i <= files; i++)); do
    awk -v lines="$lines" -v seed="$(printf %03d "$i")" 'BEGIN {
        ORS = "\r\n"
        hex = "0123456789ABCDEF"
        headLines = 11         # SECTION HEADER ENDSEC, then SECTION ENTITIES and its "  0"
        tailLines = 3          # ENDSEC, "  0", EOF
        records = int((lines - headLines - tailLines) / 10)
        pad = lines - headLines - tailLines - 10 * records
        for (p = 0; p < pad; p++) print (p % 2 == 0 ? "999" : "soak drawing " seed)
        print "  0"; print "SECTION"; print "  2"; print "HEADER"; print "  0"; print "ENDSEC"
        print "  0"; print "SECTION"; print "  2"; print "ENTITIES"; print "  0"
        for (r = 0; r < records; r++) {
            k = (r * 7 + seed) % 256
            layer = substr(hex, int(k / 16) + 1, 1) "-" substr(hex, k % 16 + 1, 1)
            if (r % 5 == 4) {
                print "TEXT"; print "  8"; print layer; print " 62"; print "     " (r % 9 + 1)
                print "  1"; print "\225\307\220\175\226\312 " r; print " 10"; print r ".0"
            } else {
                print "LINE"; print "  8"; print layer; print " 62"; print "     " (r % 9 + 1)
                print " 10"; print r ".0"; print " 20"; print seed ".5"
            }
            print "  0"
        }
        print "ENDSEC"; print "  0"; print "EOF"
    }' >"$work/src/drawing$(printf %03d "$i").dxf"
    if [ "$i" -eq 1 ] && [ "$(wc -l <"$work/src/drawing001.dxf")" -ne "$lines" ]; then
        echo "soak.sh: the drawings do not have $lines lines" >&2
        exit 1
    fi
done

# The first 10 words are the options; the drawings follow.
arguments=(-t LINE,TEXT -l 1-0,3-A,F-F,0-0 -k -m 3 -d "$work/out" -y)

echo "== memcheck over $files files"
rm -f "$work"/out/*
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all \
    --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
    --log-file="$build/memcheck.log" "$program" "${arguments[@]}" "$work"/src/*.dxf \
    >"$build/memcheck.out" || true  # judged from its log below
written=$(ls "$work/out" | wc -l)
[ "$written" -eq "$files" ] || { echo "soak.sh: $written of $files files written" >&2; exit 1; }

# The heap's peak (useful bytes plus the allocator's overhead) over runs of
# the first 1, 2, 10 and all drawings. The bytes of the file before the one
# in hand are kept for the next read to reuse, so the second file adds one
# drawing's size; from there on the peak must stay where it is.
counts=(1 2 10 "$files")
peaks=()
for n in "${counts[@]}"; do
    [ "$n" -le "$files" ] || continue
    echo "== massif over $n files"
    rm -f "$work"/out/*
    drawings=("$work"/src/*.dxf)
    valgrind --tool=massif --max-snapshots=200 --depth=8 --massif-out-file="$build/massif-$n.out" \
        "$program" "${arguments[@]:0:10}" "${drawings[@]:0:$n}" >/dev/null 2>&1
    peaks+=("$(awk '/^mem_heap_B=/ { h = substr($0, 12) + 0 }
                    /^mem_heap_extra_B=/ { h += substr($0, 18) + 0; if (h > peak) peak = h }
                    END { print peak + 0 }' "$build/massif-$n.out")")
done

echo
echo "== figures"
grep -E "definitely lost|indirectly lost|possibly lost|still reachable|no leaks are possible|ERROR SUMMARY" \
    "$build/memcheck.log" | sed 's/^==[0-9]*== */memcheck: /'
tail -n 1 "$build/memcheck.out"
for i in "${!peaks[@]}"; do
    printf 'heap peak over %4s files: %10s bytes\n' "${counts[$i]}" "${peaks[$i]}"
done

status=0
if ! grep -q "ERROR SUMMARY: 0 errors" "$build/memcheck.log"; then
    echo "soak.sh: memcheck found errors or leaks (see $build/memcheck.log)" >&2
    status=1
fi
# Flat: from the second file on the peak may grow only by what the run keeps
# of each file's names: the arguments, the plan's paths, the job's tables and
# the run's record of the files it read and wrote (it refuses a destination
# that is a source still to come or a result already written, and puts every
# written file on the device at the end). That is a few hundred bytes to a
# couple of kilobytes a file, never anything of a file's content: 3 KiB a file
# is the bound, over a hundred times less than one drawing.
per_file_bound=3072
drawing_size=$(stat -c %s "$work/src/drawing001.dxf")
if [ "${#peaks[@]}" -ge 2 ]; then
    last=$((${#peaks[@]} - 1))
    growth=$((${peaks[$last]} - ${peaks[1]}))
    more_files=$((${counts[$last]} - 2))
    echo "growth from 2 to ${counts[$last]} files: $growth bytes," \
         "$((growth / (more_files > 0 ? more_files : 1))) a file (a drawing: $drawing_size bytes)"
    if [ "$growth" -gt $((more_files * per_file_bound)) ]; then
        echo "soak.sh: the heap grew over the batch by more than names (${peaks[*]} bytes)" >&2
        status=1
    fi
fi
exit "$status"
