#!/usr/bin/env bash
# The benchmarks in one command: installs what is missing, builds a Release
# build with the benchmarks in build/bench, generates the drawings in a new
# temporary folder (TMPDIR, /tmp by default), runs everything, prints the
# table and removes the folder. Options go to bench/run_all.py (--quick,
# --runs N, --keep, --work DIR, --compare BATCH: another build's
# tolvaner-batch in the same loop, for figures before and after).
set -euo pipefail
cd "$(dirname "$0")/.."

# The build's own packages and the peer (Debian's ezdxf, python3-ezdxf).
scripts/install-deps.sh

# 260 drawings of 64000 lines are about 100 MB; the outputs of a round and
# the ezdxf files take as much again.
tmp="${TMPDIR:-/tmp}"
free_kb=$(df -Pk "$tmp" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt $((1024 * 1024)) ]; then
    echo "bench/run.sh: $tmp has less than 1 GB free; set TMPDIR to a larger folder" >&2
    exit 1
fi

cmake --preset bench >/dev/null
cmake --build --preset bench
exec /usr/bin/python3 bench/run_all.py --build build/bench "$@"
