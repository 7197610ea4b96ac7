#!/usr/bin/env bash
# The benchmarks in one command: installs what is missing, builds a Release
# build with the benchmarks in build/bench, generates the drawings in a new
# temporary folder (TMPDIR, /tmp by default), runs everything, prints the
# table and removes the folder. Options go to bench/run_all.py (--quick,
# --runs N, --keep, --work DIR, --compare BATCH: another build's
# tolvaner-batch in the same loop, for figures before and after).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# Beyond the build's own: the peer (Debian's ezdxf) and the Python it runs on.
missing=()
for p in python3 python3-ezdxf; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# 260 drawings of 64000 lines are about 100 MB; the outputs of a round and
# the ezdxf files take as much again.
tmp="${TMPDIR:-/tmp}"
free_kb=$(df -Pk "$tmp" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt $((1024 * 1024)) ]; then
    echo "bench/run.sh: $tmp has less than 1 GB free; set TMPDIR to a larger folder" >&2
    exit 1
fi

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANER_BUILD_BENCH=ON >/dev/null
cmake --build build/bench --target tolvaner-batch tolvaner-bench-drawings tolvaner-bench-engine \
    tolvaner-bench-window-start tolvaner-bench-file-list
exec /usr/bin/python3 bench/run_all.py --build build/bench "$@"
