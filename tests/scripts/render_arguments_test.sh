#!/usr/bin/env bash
# scripts/render-arguments.sh, as the two render scripts call it: the
# arguments [--out DIR] [BUILD] with their defaults, and each bad argument
# refused with the caller's name and status 2.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
. "$repo/scripts/render-arguments.sh"
failed=0

# Each line: the arguments | the out and build expected.
while IFS='|' read -r args expected; do
    # shellcheck disable=SC2086  # the arguments are words
    render_arguments some-script.sh $args
    [ "$out $build" = "$expected" ] ||
        { echo "arguments \"$args\": out \"$out\", build \"$build\", expected \"$expected\""; failed=1; }
done <<RUNS
| $repo/build/release
b1| b1
--out pics|pics $repo/build/release
--out pics b1|pics b1
b1 --out pics|pics b1
RUNS

# Each line: the arguments | the message expected.
while IFS='|' read -r args expected; do
    status=0
    # shellcheck disable=SC2086
    message="$( (render_arguments some-script.sh $args) 2>&1)" || status=$?
    [ "$status" -eq 2 ] && [ "$message" = "$expected" ] ||
        { echo "arguments \"$args\": status $status, \"$message\", expected \"$expected\""; failed=1; }
done <<'RUNS'
--out|some-script.sh: --out needs a folder
b1 --out|some-script.sh: --out needs a folder
--size 2|some-script.sh: unknown option --size
b1 b2|some-script.sh: one build folder only
RUNS
exit "$failed"
