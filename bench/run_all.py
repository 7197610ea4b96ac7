#!/usr/bin/python3
"""Runs every benchmark on freshly generated drawings and prints the table.

Called by bench/run.sh after the Release build; it can be run again by hand:

  bench/run_all.py --build build/bench [--work DIR] [--runs 7] [--quick]

The work folder (a new temporary folder unless --work is given) receives the
drawings and every output, and is removed at the end unless --keep is given.
Times are medians of several runs; commands that are compared are run
alternately in one loop, the file system synced before each, so that the
machine's state changes both alike. The batch against cp is measured in CPU
time (user + sys of the process), so that writing the page cache back to the
disk after a run is counted for neither; wall-clock times are printed beside.
With --compare BATCH another build's tolvaner-batch takes its turn in the
same loop: before and after, side by side.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# The run's selection, the same as the micro-benchmark's DropThird (engine_bench.cpp):
# every type the drawings hold but POINT, on the eight layers of group 1.
TYPES = ["LINE", "CIRCLE", "ARC", "TEXT", "POLYLINE"]
LAYERS = ["1-0", "1-1", "1-2", "1-3", "1-4", "1-5", "1-A", "1-F"]
MB = 1024 * 1024


class Timed:
    """One child process: wall seconds, CPU seconds (user + sys), peak resident memory,
    exit status, output."""

    def __init__(self, cmd, cwd=None, env=None):
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            start = time.perf_counter()
            self.started_ns = time.monotonic_ns()  # CLOCK_MONOTONIC, as the child's steady clock
            child = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=out, stderr=err,
                                     stdin=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
            self.seconds = time.perf_counter() - start
            self.cpu_seconds = usage.ru_utime + usage.ru_stime
            child.returncode = os.waitstatus_to_exitcode(status)
            self.status = child.returncode
            self.peak_bytes = usage.ru_maxrss * 1024  # kilobytes on Linux
            out.seek(0)
            err.seek(0)
            self.stdout = out.read().decode("utf-8", "replace")
            self.stderr = err.read().decode("utf-8", "replace")

    def check(self, what):
        if self.status != 0:
            sys.exit(f"run_all.py: {what} failed ({self.status}):\n{self.stdout}{self.stderr}")
        return self


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def tool_command(bins, dest, files):
    return [bins["batch"], "--mode", "3", "--dest", dest, "--types", ",".join(TYPES),
            "--layers", ",".join(LAYERS)] + files


def ratio(a, b):
    return a / b if b else float("inf")


def micro_benchmark(bins, quick):
    run = Timed([bins["engine"], "--benchmark_format=json",
                 "--benchmark_min_time=%s" % ("0.1" if quick else "1")]).check("micro-benchmark")
    results = {}
    for b in json.loads(run.stdout)["benchmarks"]:
        results[b["name"]] = {"mb_s": b["bytes_per_second"] / MB, "ms": b["real_time"]}
    return results


def batch_against_copy(bins, work, files, runs, compare=None):
    """Alternating runs of the tool (and of the build to compare) and of cp over every
    drawing, each into an empty folder.

    The tool reports a file as written only once it is on the device (one syncfs of the
    destination at the end of the run), so its floor is cp followed by sync -f of the
    destination, timed side by side with cp alone."""
    sides = ["cp", "tool"] + (["compare"] if compare else [])
    cpu = {side: [] for side in sides}
    wall = {side: [] for side in sides}
    sync_cpu, sync_wall = [], []
    tool_peak = []
    written = None
    for i in range(runs + 1):  # the first round only warms the caches
        order = sides if i % 2 == 0 else list(reversed(sides))
        for which in order:
            dest = fresh_folder(os.path.join(work, "out-" + which))
            os.sync()
            if which == "cp":
                run = Timed(["cp", "--"] + files + [dest]).check("cp")
                flush = Timed(["sync", "-f", dest]).check("sync -f")
                if i:
                    sync_cpu.append(flush.cpu_seconds)
                    sync_wall.append(flush.seconds)
            else:
                batch = {"batch": compare if which == "compare" else bins["batch"]}
                run = Timed(tool_command(batch, dest, files)).check("tolvaner-batch")
                if which == "tool":
                    written = run.stdout.strip().splitlines()[-1]
                    if i:
                        tool_peak.append(run.peak_bytes)
            if i:
                cpu[which].append(run.cpu_seconds)
                wall[which].append(run.seconds)
        for which in order:
            shutil.rmtree(os.path.join(work, "out-" + which))
    if not written.startswith(f"{len(files)} written, 0 skipped, 0 failed"):
        sys.exit(f"run_all.py: tolvaner-batch did not write every file: {written}")
    median = {side: statistics.median(cpu[side]) for side in sides}
    floor = [c + f for c, f in zip(cpu["cp"], sync_cpu)]
    return {"tool_s": median["tool"], "copy_s": median["cp"], "compare_s": median.get("compare"),
            "sync_s": statistics.median(sync_cpu), "floor_s": statistics.median(floor),
            "tool_wall_s": statistics.median(wall["tool"]),
            "floor_wall_s": statistics.median([c + f for c, f in zip(wall["cp"], sync_wall)]),
            "tool_runs": cpu["tool"], "copy_runs": cpu["cp"], "sync_runs": sync_cpu,
            "compare_runs": cpu.get("compare"),
            "peak_all": max(tool_peak), "summary": written}


def peak_for_few(bins, work, files):
    dest = fresh_folder(os.path.join(work, "out-few"))
    run = Timed(tool_command(bins, dest, files)).check("tolvaner-batch")
    shutil.rmtree(dest)
    return run.peak_bytes


def against_peer(bins, work, files, tool_seconds_per_file):
    ez_dest = fresh_folder(os.path.join(work, "peer-ezdxf"))
    tool_dest = fresh_folder(os.path.join(work, "peer-tool"))
    peer = Timed([sys.executable, os.path.join(HERE, "peer_ezdxf.py"), "remove",
                  "--types", ",".join(TYPES), "--layers", ",".join(LAYERS), "--dest", ez_dest]
                 + files).check("ezdxf")
    peer = json.loads(peer.stdout)
    tool = Timed(tool_command(bins, tool_dest, files)).check("tolvaner-batch")
    tool_records = int(tool.stdout.split(";")[-1].split()[0])

    # The entities each side removed, counted by one reader: ezdxf.
    names = [os.path.basename(f) for f in files]
    counts = {}
    for side, folder in (("source", None), ("tool", tool_dest), ("ezdxf", ez_dest)):
        paths = files if folder is None else [os.path.join(folder, n) for n in names]
        run = Timed([sys.executable, os.path.join(HERE, "peer_ezdxf.py"), "count"] + paths)
        counts[side] = json.loads(run.check("counting entities").stdout)
    removed_by_tool = sum(counts["source"][n] - counts["tool"][n] for n in names)
    removed_by_ezdxf = sum(f["removed"] for f in peer["files"])
    left_by_ezdxf = sum(counts["source"][n] - counts["ezdxf"][n] for n in names)
    per_file = statistics.median(f["seconds"] for f in peer["files"])
    return {"ezdxf_version": peer["ezdxf"], "ezdxf_s": per_file, "tool_s": tool_seconds_per_file,
            "removed_tool": removed_by_tool, "removed_ezdxf": removed_by_ezdxf,
            "removed_ezdxf_recount": left_by_ezdxf, "tool_records": tool_records,
            "files": len(files)}


def window_start(bins, work, source, runs):
    folder = fresh_folder(os.path.join(work, "window"))
    settings = os.path.join(folder, "tolvaner.ini")
    Timed([bins["window"], "write-settings", settings, source,
           fresh_folder(os.path.join(work, "window-dest"))]).check("writing the settings")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    programs = {"frmdxf": [bins["window"], "frmdxf", settings], "bare": [bins["window"], "bare"],
                "label": [bins["window"], "label"]}
    seconds = {name: [] for name in programs}  # the whole process, start to exit
    to_paint = {name: [] for name in programs}  # start to the first paint handled
    phases = {}
    for i in range(runs + 2):  # two warm-up rounds
        order = list(programs) if i % 2 == 0 else list(reversed(list(programs)))
        for name in order:
            run = Timed(programs[name], cwd=folder, env=env).check("window start (%s)" % name)
            if i < 2:
                continue
            seconds[name].append(run.seconds)
            report = json.loads(run.stdout)
            to_paint[name].append((report.pop("painted_at_ns") - run.started_ns) / 1e9)
            if name == "frmdxf":
                for phase, ms in report.items():
                    phases.setdefault(phase, []).append(ms)
    return {"program_s": statistics.median(seconds["frmdxf"]),
            "bare_s": statistics.median(seconds["bare"]),
            "label_s": statistics.median(seconds["label"]),
            "program_paint_s": statistics.median(to_paint["frmdxf"]),
            "bare_paint_s": statistics.median(to_paint["bare"]),
            "label_paint_s": statistics.median(to_paint["label"]),
            "phases": {k: statistics.median(v) for k, v in phases.items()}}


def file_list_open(bins, work, count, runs):
    folder = fresh_folder(os.path.join(work, "many"))
    for i in range(1, count + 1):
        open(os.path.join(folder, "図面%05d.dxf" % i), "wb").close()
    empty = fresh_folder(os.path.join(work, "empty"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = Timed([bins["file_list"], folder, str(runs)], cwd=empty, env=env).check("file list")
    result = json.loads(run.stdout)
    if result["file_list_count"] != count or result["qdir_count"] != count:
        sys.exit(f"run_all.py: the listings do not hold {count} files: {result}")
    shutil.rmtree(folder)
    return result


def preview_ready(bins, work, source, count, runs):
    dest = fresh_folder(os.path.join(work, "preview-dest"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = Timed([bins["preview"], source, dest, str(count), str(runs)], cwd=dest,
                env=env).check("preview")
    result = json.loads(run.stdout)
    if os.listdir(dest):
        sys.exit(f"run_all.py: the preview wrote into {dest}")
    return result


def mark(met):
    return "yes" if met else "**no**"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "bench"))
    parser.add_argument("--work", help="folder for the drawings and outputs (default: a new temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--files", type=int, default=260)
    parser.add_argument("--runs", type=int, default=7, help="timed rounds of each comparison")
    parser.add_argument("--peer-files", type=int, default=10)
    parser.add_argument("--list-files", type=int, default=20000)
    parser.add_argument("--quick", action="store_true", help="fewer rounds, for a trial")
    parser.add_argument("--compare", help="another build's tolvaner-batch, run in the same loop")
    args = parser.parse_args()
    if args.quick:
        args.runs = 3

    build = os.path.abspath(args.build)
    bins = {"batch": os.path.join(build, "cli", "tolvaner-batch"),
            "drawings": os.path.join(build, "bench", "tolvaner-bench-drawings"),
            "engine": os.path.join(build, "bench", "tolvaner-bench-engine"),
            "window": os.path.join(build, "bench", "tolvaner-bench-window-start"),
            "file_list": os.path.join(build, "bench", "tolvaner-bench-file-list"),
            "preview": os.path.join(build, "bench", "tolvaner-bench-preview")}
    for path in bins.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"run_all.py: {path} is missing; build with -DTOLVANER_BUILD_BENCH=ON")

    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="tolvaner-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        source = fresh_folder(os.path.join(work, "drawings"))
        print(f"generating {args.files} drawings in {source} ...", file=sys.stderr)
        total = int(Timed([bins["drawings"], source, str(args.files)]).check("generator").stdout)
        files = sorted(os.path.join(source, n) for n in os.listdir(source))
        largest = max(os.path.getsize(f) for f in files)

        print("engine micro-benchmark ...", file=sys.stderr)
        micro = micro_benchmark(bins, args.quick)
        print("tolvaner-batch against cp then sync -f ...", file=sys.stderr)
        batch = batch_against_copy(bins, work, files, args.runs, args.compare)
        few = peak_for_few(bins, work, files[:10])
        print("against ezdxf ...", file=sys.stderr)
        peer = against_peer(bins, work, files[:args.peer_files], batch["tool_wall_s"] / len(files))
        print("window start ...", file=sys.stderr)
        window = window_start(bins, work, source, 5 if args.quick else 15)
        print("file list ...", file=sys.stderr)
        listing = file_list_open(bins, work, args.list_files, 5 if args.quick else 15)
        print("preview ...", file=sys.stderr)
        preview = preview_ready(bins, work, source, min(200, args.files), args.runs)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    memory_goal = 2 * largest + 20 * MB
    batch_ratio = ratio(batch["tool_s"], batch["floor_s"])
    copy_ratio = ratio(batch["tool_s"], batch["copy_s"])
    peer_ratio = ratio(peer["ezdxf_s"], peer["tool_s"])
    window_ratio = ratio(window["program_paint_s"], window["label_paint_s"])
    list_ratio = ratio(listing["file_list_ms"], listing["qdir_ms"])
    preview_ratio = ratio(preview["preview_ms"], preview["dry_run_ms"])
    same_removed = peer["removed_tool"] == peer["removed_ezdxf"] == peer["removed_ezdxf_recount"]

    print(f"Machine: {platform.machine()}, {os.cpu_count()} cores, {platform.platform()}; "
          f"work folder on {work}")
    print(f"Drawings: {args.files} files of 64000 lines, {total / MB:.1f} MB in all, "
          f"largest {largest / 1024:.0f} KB; selection: {','.join(TYPES)} on {','.join(LAYERS)}")
    print()
    print("| figure | Tolvaner | reference | ratio | goal | met |")
    print("|---|---|---|---|---|---|")
    for name, label in (("KeepAll", "drops nothing"), ("DropThird", "drops a third"),
                        ("DropThirdColour", "drops a third, colour option")):
        m = micro[f"ReadFilterWrite/{name}"]
        f = micro[f"FilterOnly/{name}"]
        print(f"| engine: read, filter, write one file, {label} | {m['mb_s']:.0f} MB/s "
              f"({m['ms']:.2f} ms) | filter alone {f['mb_s']:.0f} MB/s | | | |")
    for name, label in (("KeepAll", "drops nothing"), ("DropThird", "drops a third")):
        f = micro[f"FilterOnly/{name}"]
        p = micro[f"FilterByPairs/{name}"]
        faster = ratio(p["ms"], f["ms"])
        print(f"| engine: the filter alone, {label}, against the pair walk | {f['ms']:.3f} ms | "
              f"pair walk {p['ms']:.3f} ms | {faster:.2f} x faster | at least 2 x | "
              f"{mark(faster >= 2.0)} |")
    print(f"| batch of {args.files} files, mode 3, against cp, CPU time | "
          f"{batch['tool_s']:.3f} s | cp {batch['copy_s']:.3f} s | {copy_ratio:.2f} | at most 1.8 | "
          f"{mark(copy_ratio <= 1.8)} |")
    print(f"| the same against cp then sync -f | "
          f"{batch['tool_s']:.3f} s | cp {batch['copy_s']:.3f} s + sync -f {batch['sync_s']:.3f} s "
          f"= {batch['floor_s']:.3f} s | {batch_ratio:.2f} | at most 1.8 | {mark(batch_ratio <= 1.8)} |")
    print(f"| peak memory, {args.files} files (10 files) | {batch['peak_all'] / MB:.1f} MB "
          f"({few / MB:.1f} MB) | 2 x largest + 20 MB = {memory_goal / MB:.1f} MB | | at most the "
          f"reference, flat | {mark(batch['peak_all'] <= memory_goal and batch['peak_all'] <= few * 1.1)} |")
    print(f"| per file against ezdxf {peer['ezdxf_version']} ({peer['files']} files) | "
          f"{peer['tool_s'] * 1000:.2f} ms | {peer['ezdxf_s'] * 1000:.0f} ms | {peer_ratio:.0f} x faster "
          f"| at least 100 x | {mark(peer_ratio >= 100)} |")
    print(f"| entities removed ({peer['files']} files, counted by ezdxf) | {peer['removed_tool']} "
          f"({peer['tool_records']} records with VERTEX and SEQEND) | {peer['removed_ezdxf']} | | "
          f"equal | {mark(same_removed)} |")
    print(f"| window start to first paint, offscreen | {window['program_paint_s'] * 1000:.1f} ms | "
          f"one label in the window's font {window['label_paint_s'] * 1000:.1f} ms | "
          f"{window_ratio:.2f} | at most 1.2 | {mark(window_ratio <= 1.2)} |")
    print(f"| open a folder of {args.list_files} files in the file list | "
          f"{listing['file_list_ms']:.1f} ms | QDir {listing['qdir_ms']:.1f} ms | {list_ratio:.2f} | "
          f"at most 1.5 | {mark(list_ratio <= 1.5)} |")
    print(f"| 実行前の確認 of {preview['files']} drawings, until its dialog shows them | "
          f"{preview['preview_ms']:.0f} ms | the run without writing {preview['dry_run_ms']:.0f} ms | "
          f"{preview_ratio:.2f} | about 1, at most 1.5 | {mark(preview_ratio <= 1.5)} |")
    print()
    print(f"preview: batch::PreviewRun alone {preview['preview_run_ms']:.0f} ms; 図面のレイヤー's "
          f"reading {preview['layers_ms']:.0f} ms ({preview['layer_rows']} layers); removed "
          f"{preview['removed_preview']} (the run without writing: {preview['removed_dry_run']})")
    print("batch runs, CPU (s): tool " + " ".join(f"{s:.3f}" for s in batch["tool_runs"]) +
          "; cp " + " ".join(f"{s:.3f}" for s in batch["copy_runs"]) +
          "; sync -f " + " ".join(f"{s:.3f}" for s in batch["sync_runs"]))
    print(f"batch, wall clock (s): tool {batch['tool_wall_s']:.3f}, cp then sync -f "
          f"{batch['floor_wall_s']:.3f} ({ratio(batch['tool_wall_s'], batch['floor_wall_s']):.2f})")
    if args.compare:
        print(f"compared build {args.compare}: CPU {batch['compare_s']:.3f} s "
              f"({ratio(batch['compare_s'], batch['copy_s']):.2f} x cp, "
              f"{ratio(batch['compare_s'], batch['floor_s']):.2f} x cp then sync -f); runs " +
              " ".join(f"{s:.3f}" for s in batch["compare_runs"]))
    print(f"filter alone, the block walk with SSE2 alone: "
          f"{micro['FilterBaseline/DropThird']['ms']:.3f} ms (drops a third)")
    print("tolvaner-batch: " + batch["summary"])
    print(f"window: start to first paint, the bare QWidget {window['bare_paint_s'] * 1000:.1f} ms; "
          f"start to exit: frmdxf {window['program_s'] * 1000:.1f} ms, the label "
          f"{window['label_s'] * 1000:.1f} ms ({ratio(window['program_s'], window['label_s']):.2f}), "
          f"the bare QWidget {window['bare_s'] * 1000:.1f} ms; frmdxf's time in main (ms): " +
          ", ".join(f"{k[:-3]} {v:.1f}" for k, v in window["phases"].items()))


if __name__ == "__main__":
    main()
