#!/usr/bin/env python3
"""Runs the benchmarks and prints their tables (Markdown) with the machine.

Start-up: bench_floor (a bare Qt Widgets window), bench_stock (a window of
stock widgets with the questionnaire window's content) and bench_startup (the
program's own start-up) run in turn, each reporting the time from the moment
this script started it until its window's first complete frame, and its peak
resident memory up to then. Under Xvfb a window manager runs, as on a desktop.
With --instructions each of them also runs once on each platform under
valgrind's callgrind, whose count of the instructions executed does not
depend on the machine's load.

With --wine the three run as the Windows build's, each from a folder deployed
as the program's is (--bin holds bench_floor/, bench_stock/ and
bench_startup/), under Wine on Qt's windows platform, in the prefix of
WINEPREFIX on an Xvfb display with openbox of the run's own; the table gives
the time from the launch of wine and from the process's creation, and the
deployed folders' sizes.
"""

import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x1024x24"
RUN_TIMEOUT_S = 30
SERVER_TIMEOUT_S = 10


def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo", encoding="utf-8") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    ram_kb = 0
    with open("/proc/meminfo", encoding="utf-8") as meminfo:
        for line in meminfo:
            if line.startswith("MemTotal:"):
                ram_kb = int(line.split()[1])
                break
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6core6"],
                        capture_output=True, text=True, check=False).stdout.strip()
    return (f"Machine: {os.cpu_count()} CPUs (nproc {len(os.sched_getaffinity(0))}), "
            f"{model}, {ram_kb / 1024 / 1024:.1f} GiB RAM; "
            f"{platform.system()} {platform.release()}; Qt {qt or 'unknown'}")


class Display:
    """One Xvfb server with openbox on it, for the whole run."""

    def __init__(self, runtime_dir):
        self.server = None
        self.wm = None
        self.runtime_dir = runtime_dir
        self.name = None

    def __enter__(self):
        if not shutil.which("Xvfb"):
            sys.exit("run.py: Xvfb is missing (package xvfb)")
        read_end, write_end = os.pipe()
        # The server picks a free display itself and writes its number.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
             "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + SERVER_TIMEOUT_S
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.__exit__(None, None, None)
            sys.exit("run.py: Xvfb did not start")
        self.name = ":" + number.decode().strip()

        if shutil.which("openbox"):
            ready = os.path.join(self.runtime_dir, "openbox-ready")
            env = dict(os.environ, DISPLAY=self.name)
            # openbox runs the start-up command once it manages the screen.
            self.wm = subprocess.Popen(
                ["openbox", "--startup", f"touch {ready}"], env=env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + SERVER_TIMEOUT_S
            while not os.path.exists(ready) and time.monotonic() < deadline:
                time.sleep(0.01)
        return self

    def __exit__(self, *exc):
        for process in (self.wm, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def launch(program, env):
    """One start-up run: (milliseconds to the first frame, peak RSS in kB)."""
    launched = time.monotonic_ns()
    env = dict(env, BENCH_LAUNCHED_AT_NS=str(launched))
    result = subprocess.run([program], env=env, capture_output=True, text=True,
                            timeout=RUN_TIMEOUT_S, check=False)
    fields = {}
    for line in result.stdout.splitlines():
        if line.startswith("first_paint_ms="):
            fields = dict(item.split("=", 1) for item in line.split())
    if result.returncode != 0 or not fields:
        sys.exit(f"run.py: {program} failed (exit {result.returncode}):\n{result.stderr}")
    return float(fields["first_paint_ms"]), int(fields["peak_rss_kb"])


STARTUP_PROGRAMS = {"bare": "bench_floor", "stock": "bench_stock", "proftest": "bench_startup"}


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def launch_wine(program, env):
    """One start-up run under Wine: (milliseconds from the launch of wine to
    the first frame, from the process's creation to it, peak working set in
    kB). The program reports a while after its frame, and how long after:
    the report's arrival is timed here, on this clock."""
    launched = time.monotonic_ns()
    # Wine's own processes, started by the program's, may keep the pipe open
    # after it ends: read up to the report, then wait for the exit.
    with subprocess.Popen(["wine", windows_path(program)], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True) as process:
        fields = {}
        arrived = None
        for line in process.stdout:
            if line.startswith("since_first_frame_ms="):
                arrived = time.monotonic_ns()
                fields = dict(item.split("=", 1) for item in line.split())
                break
        try:
            process.wait(timeout=RUN_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if process.returncode != 0 or not fields:
        sys.exit(f"run.py: {program} failed under Wine (exit {process.returncode})")
    return ((arrived - launched) / 1e6 - float(fields["since_first_frame_ms"]),
            float(fields["since_creation_ms"]), int(fields["peak_rss_kb"]))


def folder_mb(folder):
    total = 0
    for root, _, files in os.walk(folder):
        total += sum(os.path.getsize(os.path.join(root, name)) for name in files)
    return total / 1e6


def startup_wine(bin_dir, runs, display, program_folder):
    programs = {key: os.path.join(bin_dir, name, name + ".exe")
                for key, name in STARTUP_PROGRAMS.items()}
    keys = list(programs)
    env = dict(os.environ, DISPLAY=display.name, WINEDEBUG="-all")
    if "WINEPREFIX" not in env:
        sys.exit("run.py: --wine needs WINEPREFIX, the prefix to run in")
    load_before = os.getloadavg()[0]
    # The server stays between the runs, as Windows does: its start-up is
    # counted in none of them.
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    subprocess.run(["wineserver", "-p"], env=env, check=False, **quiet)
    subprocess.run(["wine", "cmd", "/c", "ver"], env=env, check=False, **quiet)
    for program in programs.values():
        launch_wine(program, env)
    results = {key: ([], [], []) for key in programs}
    for run in range(runs):
        shift = run % len(keys)
        for key in keys[shift:] + keys[:shift]:
            for values, value in zip(results[key], launch_wine(programs[key], env)):
                values.append(value)
    subprocess.run(["wineserver", "-k"], env=env, check=False, **quiet)

    print(f"Load average (1 minute) before and after the start-up runs: {load_before:.1f}, "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs\n")
    print(f"Start-up under Wine to the first complete frame, median of {runs} runs each, "
          "in turn; the deployed folders\n")
    print("| platform | | bare window | stock widgets | proftest "
          "| proftest / stock | proftest / bare |")
    print("|---|---|--:|--:|--:|--:|--:|")
    measures = [("ms from the launch of wine", 0, 1), ("ms from the process's creation", 1, 1),
                ("MB, peak working set", 2, 1024)]
    for unit, index, scale in measures:
        values = {key: statistics.median(results[key][index]) / scale for key in keys}
        print(f"| windows (Wine) | {unit} | {values['bare']:.1f} | {values['stock']:.1f} "
              f"| {values['proftest']:.1f} | {values['proftest'] / values['stock']:.2f} "
              f"| {values['proftest'] / values['bare']:.2f} |")
    sizes = {key: folder_mb(os.path.dirname(program)) for key, program in programs.items()}
    if program_folder:
        sizes["proftest"] = folder_mb(program_folder)
    print(f"| windows | folder, MB | {sizes['bare']:.1f} | {sizes['stock']:.1f} "
          f"| {sizes['proftest']:.1f} | {sizes['proftest'] / sizes['stock']:.2f} "
          f"| {sizes['proftest'] / sizes['bare']:.2f} |")
    print()


def instructions(program, env, out_dir):
    """Instructions one run executes, from start to exit, in millions."""
    out = os.path.join(out_dir, os.path.basename(program) + ".callgrind")
    result = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                             program], env=env, capture_output=True, text=True,
                            timeout=RUN_TIMEOUT_S * 10, check=False)
    if result.returncode != 0:
        sys.exit(f"run.py: {program} failed under callgrind (exit {result.returncode}):\n"
                 f"{result.stderr}")
    with open(out, encoding="utf-8") as counts:
        for line in counts:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1]) / 1e6
    sys.exit(f"run.py: no instruction count in {out}")


def startup(bin_dir, runs, platforms, base_env, display, count_instructions):
    programs = {key: os.path.join(bin_dir, name) for key, name in STARTUP_PROGRAMS.items()}
    keys = list(programs)
    rows = []
    load_before = os.getloadavg()[0]
    if count_instructions and not shutil.which("valgrind"):
        sys.exit("run.py: valgrind is missing (package valgrind)")
    for name in platforms:
        env = dict(base_env)
        if name == "xcb":
            env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display.name)
            label = "Xvfb + openbox" if display.wm else "Xvfb"
        else:
            env.update(QT_QPA_PLATFORM=name)
            env.pop("DISPLAY", None)
            label = name
        # One unmeasured run each brings the files into the page cache.
        for program in programs.values():
            launch(program, env)
        times = {key: [] for key in programs}
        memory = {key: [] for key in programs}
        for run in range(runs):
            # In turn, each program going first as often as the others, so
            # that none profits from another's warm caches more than it
            # pays back.
            shift = run % len(keys)
            for key in keys[shift:] + keys[:shift]:
                ms, kb = launch(programs[key], env)
                times[key].append(ms)
                memory[key].append(kb)
        counted = None
        if count_instructions:
            counted = {key: instructions(program, env, base_env["XDG_RUNTIME_DIR"])
                       for key, program in programs.items()}
        rows.append((label, {key: statistics.median(values) for key, values in times.items()},
                     {key: statistics.median(values) / 1024 for key, values in memory.items()},
                     counted))

    # Other work on the machine slows the timed runs, not the counted ones.
    print(f"Load average (1 minute) before and after the start-up runs: {load_before:.1f}, "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs\n")
    print(f"Start-up to the first complete frame, median of {runs} runs each, in turn"
          + ("; instructions from start to exit, one run each" if count_instructions else "")
          + "\n")
    print("| platform | | bare window | stock widgets | proftest "
          "| proftest / stock | proftest / bare |")
    print("|---|---|--:|--:|--:|--:|--:|")
    for label, ms, mb, counted in rows:
        measures = [("ms", ms), ("MB", mb)] + ([("M instructions", counted)] if counted else [])
        for unit, values in measures:
            print(f"| {label} | {unit} | {values['bare']:.1f} "
                  f"| {values['stock']:.1f} | {values['proftest']:.1f} "
                  f"| {values['proftest'] / values['stock']:.2f} "
                  f"| {values['proftest'] / values['bare']:.2f} |")
    print()


def run_table(command, env):
    result = subprocess.run(command, env=env, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"run.py: {command[0]} failed (exit {result.returncode}):\n{result.stderr}")
    print(result.stdout.rstrip() + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder of the bench_* executables")
    parser.add_argument("--runs", type=int, default=21, help="start-up runs of each program")
    parser.add_argument("--platforms", default="offscreen,xcb",
                        help="comma-separated Qt platforms for the start-up runs")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the start-up programs' instructions with callgrind")
    parser.add_argument("--chart-iterations", type=int, default=300)
    parser.add_argument("--passes", type=int, default=5)
    parser.add_argument("--only", action="append", choices=["startup", "chart", "pass"],
                        help="run only these (repeatable)")
    parser.add_argument("--wine", action="store_true",
                        help="the start-up of the Windows build under Wine, alone")
    parser.add_argument("--program-folder",
                        help="with --wine: the program's deployed folder, whose size to give")
    args = parser.parse_args()
    parts = args.only or ["startup", "chart", "pass"]
    platforms = [name for name in args.platforms.split(",") if name]

    with tempfile.TemporaryDirectory(prefix="proftest-bench-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        base_env = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)
        # The results must not depend on a printer queue that happens to be set.
        base_env.pop("PRINTER", None)
        offscreen_env = dict(base_env, QT_QPA_PLATFORM="offscreen")

        print(machine() + "\n")
        if args.wine:
            with Display(runtime_dir) as display:
                startup_wine(args.bin, args.runs, display, args.program_folder)
            return
        if "startup" in parts:
            if "xcb" in platforms:
                with Display(runtime_dir) as display:
                    startup(args.bin, args.runs, platforms, base_env, display,
                            args.instructions)
            else:
                startup(args.bin, args.runs, platforms, base_env, None, args.instructions)
        if "chart" in parts:
            run_table([os.path.join(args.bin, "bench_chart"),
                       "--iterations", str(args.chart_iterations)], offscreen_env)
        if "pass" in parts:
            run_table([os.path.join(args.bin, "bench_pass"),
                       "--passes", str(args.passes)], offscreen_env)


if __name__ == "__main__":
    main()
