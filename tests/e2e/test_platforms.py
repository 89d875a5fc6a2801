#!/usr/bin/env python3
"""Every display family starts the real binary on a working main menu and play screen: the
layouts and pictures are found through each family's search paths and resolution order."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BIN = os.environ.get("QUILLORY_BIN", "")

ROWS = [
    ("desktop", "1080x1920"),
    ("android", "720x1280"),
    ("android", "1600x2560"),
    ("ios", "768x1024"),
    ("ios", "1536x2048"),
    ("ios", "750x1334"),
]


def nodes(tree):
    yield tree
    for child in tree.get("children", []):
        yield from nodes(child)


class PlatformLaunchTest(unittest.TestCase):
    def run_game(self, platform, frame, script):
        writable = tempfile.mkdtemp(prefix="quillory-platform-")
        try:
            result = subprocess.run(
                [BIN, "--headless", "--platform", platform, "--frame", frame, "--writable", writable,
                 "--script", "-"],
                input=script, capture_output=True, text=True, timeout=120)
        finally:
            shutil.rmtree(writable, ignore_errors=True)
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
        return result

    def test_each_family_finds_its_screens(self):
        if not BIN or not os.path.exists(BIN):
            self.skipTest("QUILLORY_BIN does not name the built game")
        # The first level's tip holds the board out of view until it is closed.
        script = "dump -\ntap @onFreeSelected:\ntap @onStartSelected:\nwait 2\ntap closeIcon\ndump -\n"
        for platform, frame in ROWS:
            with self.subTest(platform=platform, frame=frame):
                result = self.run_game(platform, frame, script)
                dumps = [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]
                self.assertEqual(len(dumps), 2)
                menu, play = dumps
                self.assertEqual(menu["children"][0]["class"], "MainMenuScene")
                self.assertEqual(play["children"][0]["class"], "GameScene")
                tiles = [n for n in nodes(play) if n.get("name", "").startswith("tile")
                         and n.get("class") == "Sprite" and n.get("visible")]
                self.assertEqual(len(tiles), 7)
                self.assertTrue(all(t["width"] > 0 for t in tiles))
                self.assertNotIn("not found", result.stderr)

    def test_every_file_of_every_family_lives_in_its_own_writable_folder(self):
        if not BIN or not os.path.exists(BIN):
            self.skipTest("QUILLORY_BIN does not name the built game")
        parent = tempfile.mkdtemp(prefix="quillory-writable-")
        try:
            # A solo game started in two sibling folders of each family.
            script = "tap @onFreeSelected:\ntap @onStartSelected:\nwait 2\n"
            for platform, frame in (("ios", "768x1024"), ("ios", "750x1334"), ("android", "1080x1920")):
                with self.subTest(platform=platform, frame=frame):
                    folders = [os.path.join(parent, f"{platform}-{frame}-{n}") for n in (1, 2)]
                    for folder in folders:
                        result = subprocess.run(
                            [BIN, "--headless", "--platform", platform, "--frame", frame, "--writable", folder,
                             "--script", "-"], input=script, capture_output=True, text=True, timeout=120)
                        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
                    inside = [sorted(os.path.relpath(os.path.join(root, f), folder)
                                     for root, _, files in os.walk(folder) for f in files) for folder in folders]
                    self.assertEqual(inside[0], inside[1])
                    resume = "Library/resume.s3db" if platform == "ios" else "resume.s3db"
                    self.assertIn(resume, inside[0])
            self.assertEqual(sorted(os.listdir(parent)),
                             sorted(f"{p}-{f}-{n}" for p, f in (("ios", "768x1024"), ("ios", "750x1334"),
                                                               ("android", "1080x1920")) for n in (1, 2)),
                             "nothing is written beside the folders")
        finally:
            shutil.rmtree(parent, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(unittest.main())
