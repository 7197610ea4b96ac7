#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan (assertions on) and
# runs each for a while, seeded from the real DXF files of the corpus and the
# hand-made drawings and settings files of tolvaner_fuzz_seeds. Fails on a
# crash, a broken assertion, a sanitizer report, a leak, a hang (an input that
# takes longer than -timeout) or an input that needs more than -rss_limit_mb.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS  how long each target runs (60 by default)
#   TARGET   filter, settings (both by default)
# Environment: TOLVANER_CORPUS_DIR, the folder of real DXF files
#   (../shared/corpus beside the repository by default).
#
# What a run finds stays in build/fuzz/: the inputs that reached new code in
# corpus/TARGET (used again by the next run, so longer runs build on shorter
# ones) and a failing input in artifacts/TARGET/, which the target replays:
#   build/fuzz/tests/fuzz/tolvaner_fuzz_filter build/fuzz/artifacts/filter/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(filter settings)
corpus="${TOLVANER_CORPUS_DIR:-$(pwd)/../shared/corpus}"
build=build/fuzz

case "$seconds" in
    '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
for t in "${targets[@]}"; do
    case "$t" in
        filter | settings) ;;
        *) echo "fuzz.sh: unknown target '$t' (filter, settings)" >&2; exit 2 ;;
    esac
done
if [ ! -d "$corpus" ]; then
    echo "fuzz.sh: no DXF corpus at $corpus (set TOLVANER_CORPUS_DIR)" >&2
    exit 2
fi

scripts/install-deps.sh --fuzz
# Debug keeps the assertions; -O1 keeps the runs quick.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

rm -rf "$build/seeds"
"$build/tests/fuzz/tolvaner_fuzz_seeds" "$corpus" "$build/seeds"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

failed=0
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    # Filter inputs up to 4 KiB (tests/fuzz/filter_input.h, kFuzzMaxBytes; the
    # seeds are cut to it), so that a run manages thousands of inputs a second.
    max_len=4096
    [ "$t" = settings ] && max_len=16384
    log="$build/artifacts/$t/last-run.log"
    echo "== fuzzing $t for ${seconds}s (log: $log)"
    status=0
    "$build/tests/fuzz/tolvaner_fuzz_$t" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="tests/fuzz/$( [ "$t" = filter ] && echo dxf || echo settings ).dict" \
        -artifact_prefix="$build/artifacts/$t/" -print_final_stats=1 \
        "$build/corpus/$t" "$build/seeds/$t" >"$log" 2>&1 || status=$?
    # libFuzzer's exit status covers crashes, leaks and timeouts; a sanitizer
    # report that did not end the run would still show in the log.
    if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
        echo "fuzz.sh: $t FAILED (exit status $status); the end of its log:" >&2
        tail -n 60 "$log" >&2
        failed=1
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+ +DONE|^block walk:' "$log" || true
    fi
done
exit "$failed"
