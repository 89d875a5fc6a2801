#!/usr/bin/env python3
"""The figures players feel, measured in a real window: the game under Xvfb (1920x1080) with
SDL's opengl driver, pinned to two cores. CPU comes from /proc, frame busy times from the
game's --frame-stats, level start from the round trip of the START tap.

usage: window_figures.py BUILD_BIN_DIR [--cores 0,1] [--display :97]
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


def run(binary, resources, cores, steps, extra=()):
    """Runs steps (a function of the Game) in a fresh writable area; returns its result and stats."""
    with tempfile.TemporaryDirectory() as writable:
        stats_path = os.path.join(writable, "stats.txt")
        game = Game(binary, resources, writable, stats_path, cores, extra)
        result = steps(game)
        game.close()
        return result, read_stats(stats_path)


def start_level(game):
    game.cmd("sleep 1.5")
    game.cmd("tap @onFreeSelected:")
    game.cmd("sleep 0.3")
    return game.cmd("tap @onStartSelected:")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir")
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--display", default=":97")
    parser.add_argument("--rest", type=float, default=8)
    args = parser.parse_args()
    binary = os.path.join(args.bindir, "quillory")
    resources = os.path.join(args.bindir, "resources")
    if not shutil.which("Xvfb"):
        print("window_figures: Xvfb is not installed; skipped")
        return 0
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.update({"DISPLAY": args.display, "SDL_RENDER_DRIVER": os.environ.get("SDL_RENDER_DRIVER", "opengl"),
                       "SDL_AUDIODRIVER": os.environ.get("SDL_AUDIODRIVER", "dummy")})
    time.sleep(1)
    try:
        figures = []

        # Start to the first menu frame, and the menu's own memory.
        _, s = run(binary, resources, args.cores, lambda g: g.cmd("sleep 1"))
        figures.append(("start to first menu frame (ms)", s["first_drawn_ms"]))

        # Level start (tap to the first page-turn frame), the page turn, the play screen at rest.
        def play(game):
            tap = start_level(game)
            game.cmd("sleep 2")
            # The first level's tip stops the clock: close it (its corner button) so the clock ticks.
            game.cmd("touch 149 980")
            game.cmd("sleep 1")
            rest = game.rest_cpu(args.rest)
            game.cmd("tap @onPauseSelected:")
            game.cmd("sleep 1")
            paused = game.rest_cpu(args.rest)
            return tap, rest, paused

        (tap, rest, paused), s = run(binary, resources, args.cores, play)
        figures += [("START tap to first page-turn frame (ms)", tap),
                    ("play screen at rest, CPU (% of one core)", rest),
                    ("paused, CPU (% of one core)", paused),
                    ("peak RSS, menu + play + pause (MB)", s["peak_rss_mb"])]

        # Animated frames, each drawn: the page turn, then the level running out to its banner.
        def page_turn(game):
            start_level(game)
            game.cmd("wait 1.2")

        _, s = run(binary, resources, args.cores, page_turn)
        figures += [("page turn frame p95 (ms)", s["drawn_busy_p95_ms"])]

        def level(game):
            start_level(game)
            game.cmd("sleep 2")
            game.cmd("wait 10")

        _, s = run(binary, resources, args.cores, level)
        figures += [("level frames p95 (ms)", s["drawn_busy_p95_ms"]),
                    ("level frames max (ms)", s["drawn_busy_max_ms"])]

        _, s = run(binary, resources, args.cores, lambda g: g.cmd("wait 5"), ("--scene", "LevelClearedScene"))
        figures += [("level-cleared banner frames p95 (ms)", s["drawn_busy_p95_ms"])]
        for name, value in figures:
            print(f"{name:45s} {value:8.1f}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
