#!/usr/bin/env python3
"""The figures players feel, measured in a real window: the game under Xvfb (1920x1080), pinned
to two cores, once for each drawing path (QUILLORY_CANVAS=surface: the window's own surface;
texture: a canvas texture through SDL's renderer, here Mesa's llvmpipe). CPU comes from /proc,
frame busy times from the game's --frame-stats, each phase's frames alone (the `stats` command),
level start from the round trip of the START tap, the start from this script's fork to the first
menu frame on screen.

usage: window_figures.py BUILD_BIN_DIR [--cores 0,1] [--display :97] [--canvas surface,texture]
       window_figures.py BUILD_BIN_DIR [BUILD_BIN_DIR...] --starts N [--later]
           the start alone, N launches of each build interleaved: median and least fork to first
           frame, and the START tap with its page turn (a figure that drifts with the machine's
           load, so read the builds side by side)
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


class Game:
    def __init__(self, binary, resources, writable, stats, cores, extra=()):
        args = ["taskset", "-c", cores, binary, "--writable", writable, "--resources", resources,
                "--frame-stats", stats, *extra, "--script", "-"]
        self.forked = time.monotonic()
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)

    def cmd(self, line):
        start = time.perf_counter()
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        while True:
            reply = self.proc.stdout.readline()
            if not reply:
                raise RuntimeError(f"the game ended during: {line}")
            if reply.startswith("ok"):
                return (time.perf_counter() - start) * 1000
            if reply.startswith("error:"):
                raise RuntimeError(f"{line}: {reply.strip()}")

    def rest_cpu(self, seconds):
        before = cpu_seconds(self.proc.pid)
        start = time.perf_counter()
        self.cmd(f"sleep {seconds}")
        return 100 * (cpu_seconds(self.proc.pid) - before) / (time.perf_counter() - start)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


def read_stats(path):
    stats = {}
    with open(path) as f:
        for line in f:
            key, value = line.split()
            stats[key] = float(value)
    return stats


def run(binary, resources, cores, steps, extra=(), writable_dir=None):
    """Runs steps (a function of the Game) in a fresh writable area (a first launch: the word
    database is copied and checked) or in writable_dir; returns its result and stats."""
    with tempfile.TemporaryDirectory() as fresh:
        writable = writable_dir or fresh
        stats_path = os.path.join(writable, "stats.txt")
        game = Game(binary, resources, writable, stats_path, cores, extra)
        game.writable = writable
        result = steps(game)
        game.close()
        stats = read_stats(stats_path)
        stats["fork_to_first_drawn_ms"] = (stats["first_drawn_at_s"] - game.forked) * 1000
        return result, stats


def phase(game):
    """The frames since the last call, alone."""
    path = os.path.join(game.writable, "phase.txt")
    game.cmd(f"stats {path}")
    return read_stats(path)


def start_level(game):
    game.cmd("sleep 1.5")
    game.cmd("tap @onFreeSelected:")
    game.cmd("sleep 0.3")
    return game.cmd("tap @onStartSelected:")


def figures_of(binary, resources, cores, rest_seconds):
    figures = []

    # Start to the first menu frame, and the menu at rest.
    def menu(game):
        game.cmd("sleep 2")
        return game.rest_cpu(rest_seconds)

    menu_rest, s = run(binary, resources, cores, menu)
    figures += [("fork to first menu frame shown (ms)", s["fork_to_first_drawn_ms"]),
                ("process start to first menu frame (ms, /proc)", s["first_drawn_ms"]),
                ("main menu at rest, CPU (% of one core)", menu_rest)]

    # Level start (the tap to the first page-turn frame), the turn's frames, the level running
    # with its tip closed, the play screen at rest, paused.
    def play(game):
        tap = start_level(game)
        phase(game)
        game.cmd("wait 1.2")
        turn = phase(game)
        # The first level's tip stops the clock: close it (its corner button) so the clock ticks.
        game.cmd("touch 149 980")
        game.cmd("wait 0.5")
        phase(game)
        game.cmd("wait 10")
        level = phase(game)
        rest = game.rest_cpu(rest_seconds)
        game.cmd("tap @onPauseSelected:")
        game.cmd("sleep 1")
        paused = game.rest_cpu(rest_seconds)
        return tap, turn, level, rest, paused

    (tap, turn, level, rest, paused), s = run(binary, resources, cores, play)
    figures += [("START tap to first page-turn frame (ms)", tap),
                ("page turn frames p95 (ms)", turn["drawn_busy_p95_ms"]),
                ("page turn frames max (ms)", turn["drawn_busy_max_ms"]),
                ("running level frames p95 (ms, tip closed)", level["drawn_busy_p95_ms"]),
                ("running level frames max (ms)", level["drawn_busy_max_ms"]),
                ("play screen at rest, CPU (% of one core)", rest),
                ("paused, CPU (% of one core)", paused),
                ("peak RSS, menu + play + pause (MB)", s["peak_rss_mb"])]

    _, s = run(binary, resources, cores, lambda g: g.cmd("wait 5"), ("--scene", "LevelClearedScene"))
    figures += [("level-cleared banner frames p95 (ms)", s["drawn_busy_p95_ms"])]
    return figures


def starts_of(bindirs, cores, rounds, later):
    """Interleaved launches of each build: fork to first frame, START tap, page-turn max. With
    later, every launch after a first one in the same writable area (the word database copied)."""
    import statistics
    taken = {b: ([], [], []) for b in bindirs}
    areas = {b: tempfile.mkdtemp() if later else None for b in bindirs}

    def steps(game):
        tap = start_level(game)
        phase(game)
        game.cmd("wait 1.2")
        return tap, phase(game)["drawn_busy_max_ms"]

    for b in bindirs:
        if later:
            run(os.path.join(b, "quillory"), os.path.join(b, "resources"), cores, lambda g: g.cmd("sleep 0.5"),
                writable_dir=areas[b])
    for _ in range(rounds):
        for b in bindirs:
            (tap, turn_max), s = run(os.path.join(b, "quillory"), os.path.join(b, "resources"), cores, steps,
                                     writable_dir=areas[b])
            for values, value in zip(taken[b], (s["fork_to_first_drawn_ms"], tap, turn_max)):
                values.append(value)
    for b in bindirs:
        print(b)
        for name, values in zip(("fork to first menu frame (ms)", "START tap to first page-turn frame (ms)",
                                 "page turn frames max (ms)"), taken[b]):
            print(f"  {name:44s} median {statistics.median(values):6.1f}  least {min(values):6.1f}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir", nargs="+")
    parser.add_argument("--starts", type=int, default=0)
    parser.add_argument("--later", action="store_true", help="with --starts: later launches, not first ones")
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--display", default=":97")
    parser.add_argument("--rest", type=float, default=8)
    parser.add_argument("--canvas", default="surface,texture")
    args = parser.parse_args()
    binary = os.path.join(args.bindir[0], "quillory")
    resources = os.path.join(args.bindir[0], "resources")
    if not shutil.which("Xvfb"):
        print("window_figures: Xvfb is not installed; skipped")
        return 0
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.update({"DISPLAY": args.display, "SDL_AUDIODRIVER": os.environ.get("SDL_AUDIODRIVER", "dummy")})
    time.sleep(1)
    try:
        if args.starts:
            os.environ["QUILLORY_CANVAS"] = args.canvas.split(",")[0]
            print(f"-- {args.canvas.split(',')[0]} canvas, load average {os.getloadavg()[0]:.1f}", flush=True)
            starts_of(args.bindir, args.cores, args.starts, args.later)
            print(f"-- load average {os.getloadavg()[0]:.1f}")
            return 0
        for canvas in args.canvas.split(","):
            os.environ["QUILLORY_CANVAS"] = canvas
            print(f"-- {canvas} canvas (load average {os.getloadavg()[0]:.1f})", flush=True)
            for name, value in figures_of(binary, resources, args.cores, args.rest):
                print(f"{name:48s} {value:8.1f}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
