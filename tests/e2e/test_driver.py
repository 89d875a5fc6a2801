#!/usr/bin/env python3
"""The command line and the automation driver, end to end on the real binary (headless)."""

import json
import os
import struct
import subprocess
import tempfile
import unittest

BIN = os.environ.get("QUILLORY_BIN", "")
RESOURCES = os.environ.get("QUILLORY_RESOURCES", "")


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", header[16:24])


def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)


class DriverTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(BIN and os.path.exists(BIN), "QUILLORY_BIN must name the built game")
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def run_game(self, *args, stdin=None):
        command = [BIN, "--headless", "--writable", os.path.join(self.dir, "w"), "--scene", "DemoScene"]
        if RESOURCES:
            command += ["--resources", RESOURCES]
        return subprocess.run(command + list(args), input=stdin, capture_output=True, text=True, timeout=120)

    def script(self, text):
        path = os.path.join(self.dir, "script.txt")
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_frame_stats_count_the_frames_run_and_drawn(self):
        stats = os.path.join(self.dir, "stats.txt")
        shot = os.path.join(self.dir, "frame.png")
        result = self.run_game("--frame-stats", stats, "--script",
                               self.script(f"wait 0.5\nsleep 0.1\nshot {shot}\n"))
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(stats) as f:
            figures = dict((key, float(value)) for key, value in (line.split() for line in f))
        # 30 virtual frames, then real-time ones paced at 60 a second; headless draws none.
        self.assertGreaterEqual(figures["frames"], 33)
        self.assertEqual(figures["frames_drawn"], 0)
        for key in ("busy_max_ms", "cpu_s", "cpu_percent", "peak_rss_mb", "wall_s"):
            self.assertGreater(figures[key], 0, key)
        self.assertLessEqual(figures["busy_p50_ms"], figures["busy_p95_ms"])
        self.assertLessEqual(figures["busy_p95_ms"], figures["busy_max_ms"])

    def test_script_with_wait_tap_shot_and_dump(self):
        shot = os.path.join(self.dir, "frame.png")
        dump = os.path.join(self.dir, "tree.json")
        path = self.script(f"# the demo screen\nwait 0.5\ntap playButton\ntap @onDemoSelected:\n\n"
                           f"shot {shot}\ndump {dump}\nsettings -\n")
        result = self.run_game("--script", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(png_size(shot), (1080, 1920))
        with open(dump) as f:
            tree = json.load(f)
        self.assertEqual(tree["class"], "DemoScene")
        nodes = {n["name"]: n for n in walk(tree) if n["name"]}
        self.assertEqual(nodes["status"]["text"], "Selected 2 times")
        button = nodes["playButton"]
        self.assertEqual(button["selector"], "onDemoSelected:")
        self.assertEqual(button["text"], "Play")
        for field in ("name", "class", "visible", "color", "opacity", "x", "y", "width", "height", "children"):
            self.assertIn(field, button)
        self.assertIn("image", nodes["logo"])
        self.assertNotIn("text", nodes["logo"])
        self.assertEqual(len(tree["color"]), 3)
        self.assertAlmostEqual(tree["x"], 540)
        self.assertAlmostEqual(tree["y"], 960)
        json.loads(result.stdout.strip().splitlines()[-1])  # settings -

    def test_frame_option_sets_the_screenshot_size(self):
        shot = os.path.join(self.dir, "small.png")
        result = self.run_game("--frame", "540x960", "--script", self.script(f"wait 0.1\nshot {shot}\n"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(png_size(shot), (540, 960))

    def test_failures_exit_non_zero_naming_the_line(self):
        cases = {
            "wait 0.1\nfrobnicate now\n": "line 2",
            "wait 0.1\n# fine\ntap noSuchNode\n": "line 3",
            "tap @noSuchSelector:\n": "line 1",
            "wait soon\n": "line 1",
            f"shot {self.dir}/missing/dir/x.png\n": "line 1",
        }
        for text, where in cases.items():
            result = self.run_game("--script", self.script(text))
            self.assertNotEqual(result.returncode, 0, text)
            self.assertIn(where, result.stderr, text)
        result = self.run_game("--script", os.path.join(self.dir, "no-such-script.txt"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no-such-script.txt", result.stderr)

    def test_interactive_protocol_answers_every_line(self):
        result = self.run_game("--script", "-", stdin="wait 0.2\ndump -\ntap nothing\ntap playButton\nbogus\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.strip().splitlines()
        self.assertEqual(lines[0], "ok")
        tree = json.loads(lines[1])
        self.assertEqual(tree["class"], "DemoScene")
        self.assertEqual(lines[2], "ok")
        self.assertTrue(lines[3].startswith("error: ") and "nothing" in lines[3], lines[3])
        self.assertEqual(lines[4], "ok")
        self.assertTrue(lines[5].startswith("error: ") and "bogus" in lines[5], lines[5])
        self.assertEqual(len(lines), 6)

    def test_standard_output_carries_only_the_driver_replies(self):
        # A new game loads a bank; a resumed one reads the saved row as well.
        writable = os.path.join(self.dir, "streams")
        logs = []
        for start in ("@onStartSelected:", "@onResumeSelected:"):
            command = [BIN, "--headless", "--writable", writable, "--script", "-"]
            if RESOURCES:
                command += ["--resources", RESOURCES]
            result = subprocess.run(command, input=f"tap @onFreeSelected:\ntap {start}\nwait 2.5\n",
                                    capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr[-2000:])
            self.assertEqual(result.stdout.splitlines(), ["ok"] * 3, start)
            logs.append(result.stderr)
        self.assertIn("Word = ", logs[0], "the bank's rows go to the log")
        self.assertIn("level_score = ", logs[1], "and so does the saved row")

    def test_help_lists_every_option_and_bad_options_exit_2(self):
        result = subprocess.run([BIN, "--help"], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0)
        for option in ("--headless", "--frame", "--platform", "--window-scale", "--writable", "--resources",
                       "--scene", "--script", "--tournament-server", "--player-name", "--help"):
            self.assertIn(option, result.stdout)
        bad = subprocess.run([BIN, "--frame", "huge"], capture_output=True, text=True, timeout=30)
        self.assertEqual(bad.returncode, 2)
        self.assertIn("frame", bad.stderr)


if __name__ == "__main__":
    unittest.main()
