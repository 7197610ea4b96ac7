#!/usr/bin/env python3
"""The window's start, side by side, in rounds: the window of one or more
builds, the label window and the bare QWidget (tolvaner-bench-window-start),
each round in turn and the order reversed every other round, all pinned to
one core, so that a machine that changes speed meanwhile changes every side
alike.

    bench/window_rounds.py [--rounds 41] [--cpu 3] NAME=BINARY ...

Each BINARY is a tolvaner-bench-window-start; the label and bare windows are
taken from the first. The window opens on a settings file that names a
folder of 260 drawings (empty files named as the generator names them: the
window lists them and reads none), in a new temporary folder. Printed per
program: the median and quartiles of start to first paint and of start to
exit, the medians of the phases each reports, and the load average before
and after.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def quartiles(values):
    ordered = sorted(values)
    return (ordered[len(ordered) // 4], statistics.median(ordered),
            ordered[(3 * len(ordered)) // 4])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=41)
    parser.add_argument("--cpu", default="3", help="the core every program is pinned to")
    parser.add_argument("builds", nargs="+", metavar="NAME=BINARY")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    if any(len(b) != 2 for b in builds):
        sys.exit("window_rounds.py: give each build as NAME=BINARY")
    builds = [(name, os.path.abspath(binary)) for name, binary in builds]

    work = tempfile.mkdtemp(prefix="tolvaner-window-")
    try:
        source = os.path.join(work, "drawings")
        os.makedirs(source)
        for i in range(1, 261):
            open(os.path.join(source, "図面%03d.dxf" % i), "wb").close()
        os.makedirs(os.path.join(work, "dest"))
        run = os.path.join(work, "run")
        os.makedirs(run)
        first = builds[0][1]
        subprocess.run([first, "write-settings", "tolvaner.ini", source,
                        os.path.join(work, "dest")], cwd=run, check=True)
        runtime = os.path.join(work, "xdg")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
        programs = [(name, [binary, "frmdxf", "tolvaner.ini"]) for name, binary in builds]
        programs += [("label", [first, "label"]), ("bare", [first, "bare"])]

        to_paint = {name: [] for name, _ in programs}
        to_exit = {name: [] for name, _ in programs}
        phases = {name: {} for name, _ in programs}
        load_before = os.getloadavg()
        for i in range(args.rounds + 2):  # two warm-up rounds
            order = programs if i % 2 == 0 else list(reversed(programs))
            for name, command in order:
                started = time.monotonic_ns()
                done = subprocess.run(["taskset", "-c", args.cpu] + command, cwd=run, env=env,
                                      capture_output=True, text=True)
                ended = time.monotonic_ns()
                if done.returncode != 0:
                    sys.exit(f"window_rounds.py: {name} ended with {done.returncode}:\n"
                             f"{done.stdout}{done.stderr}")
                if i < 2:
                    continue
                report = json.loads(done.stdout)
                to_paint[name].append((report.pop("painted_at_ns") - started) / 1e6)
                to_exit[name].append((ended - started) / 1e6)
                for phase, ms in report.items():
                    phases[name].setdefault(phase, []).append(ms)
        load_after = os.getloadavg()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"{args.rounds} rounds, pinned to core {args.cpu}, load average "
          f"{load_before[0]:.1f} before, {load_after[0]:.1f} after")
    label = statistics.median(to_paint["label"])
    print("| program | start to first paint (q1, median, q3), ms | / label | "
          "start to exit, median, ms | phases in main, medians, ms |")
    print("|---|---|---|---|---|")
    for name, _ in programs:
        q1, median, q3 = quartiles(to_paint[name])
        spent = ", ".join(f"{k[:-3]} {statistics.median(v):.2f}" for k, v in phases[name].items())
        print(f"| {name} | {q1:.1f}, **{median:.1f}**, {q3:.1f} | {median / label:.2f} | "
              f"{statistics.median(to_exit[name]):.1f} | {spent} |")


if __name__ == "__main__":
    main()
