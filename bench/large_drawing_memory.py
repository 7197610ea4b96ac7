#!/usr/bin/env python3
"""Peak memory of tolvaner-batch on one large drawing, CR LF and LF, with and
without the colour option: each figure against the goal of 1.1 x the file +
20 MB. Usage: bench/large_drawing_memory.py --build DIR [--compare BATCH]
[--lines N] [--work DIR]. --compare: another build's tolvaner-batch, run
side by side on the same files, for figures before and after. The drawing is
made by tolvaner-bench-drawings (about 6 bytes a line: 170000000 lines are
about 1 GB); the LF one is the same drawing with its CRs taken out."""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_all import LAYERS, MB, TYPES, Timed, fresh_folder  # noqa: E402


def make_lf_copy(source, target):
    with open(source, "rb") as inp, open(target, "wb") as out:
        while True:
            block = inp.read(64 * MB)
            if not block:
                break
            out.write(block.replace(b"\r\n", b"\n"))


def peak(batch, drawing, dest, black):
    fresh_folder(dest)
    cmd = [batch, "--max-lines", "0", "--mode", "3", "--dest", dest, "--yes",
           "--types", ",".join(TYPES), "--layers", ",".join(LAYERS)]
    if black:
        cmd.append("--black")
    run = Timed(cmd + [drawing]).check(" ".join(cmd))
    return run.peak_bytes, run.seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--compare")
    parser.add_argument("--lines", type=int, default=170_000_000)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="tolvaner-large-")
    try:
        gen = os.path.join(args.build, "bench", "tolvaner-bench-drawings")
        crlf_folder = fresh_folder(os.path.join(work, "crlf"))
        Timed([gen, crlf_folder, "1", str(args.lines)]).check("tolvaner-bench-drawings")
        crlf = os.path.join(crlf_folder, os.listdir(crlf_folder)[0])
        lf_folder = fresh_folder(os.path.join(work, "lf"))
        lf = os.path.join(lf_folder, os.path.basename(crlf))
        make_lf_copy(crlf, lf)
        batches = [("this build", os.path.join(args.build, "cli", "tolvaner-batch"))]
        if args.compare:
            batches.append(("compared", args.compare))
        print("| drawing | colour option | build | peak | x file | goal: 1.1 x + 20 MB |")
        print("|---|---|---|---|---|---|")
        for label, drawing in (("CR LF", crlf), ("LF", lf)):
            size = os.path.getsize(drawing)
            goal = 1.1 * size + 20 * MB
            for black in (False, True):
                for name, batch in batches:
                    bytes_, _ = peak(batch, drawing, os.path.join(work, "dest"), black)
                    print(f"| {label}, {size / MB:.0f} MB | {'yes' if black else 'no'} | {name} "
                          f"| {bytes_ / MB:.0f} MB | {bytes_ / size:.2f} | "
                          f"{'met' if bytes_ <= goal else 'NOT met'} ({goal / MB:.0f} MB) |")
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
