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
        script = "dump -\ntap @onFreeSelected:\ntap @onStartSelected:\nwait 2\ndump -\n"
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


if __name__ == "__main__":
    sys.exit(unittest.main())
