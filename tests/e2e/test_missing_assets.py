#!/usr/bin/env python3
"""A set-up that lacks a game font and the tile picture still plays readably: the real binary on
a copy of the built resources without norwester.ttf and tile.png."""

import os
import shutil
import sqlite3
import sys
import tempfile
import unittest

from quillory_session import BIN, RESOURCES, close_dialogs, Game, named, text

DARK_GREY = [61, 62, 66]
WHITE = [255, 255, 255]
GREEN = [0, 255, 0]


@unittest.skipUnless(BIN and os.path.exists(BIN) and RESOURCES, "run through ctest")
class MissingAssetsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quillory-e2e-assets-")
        self.resources = os.path.join(self.dir, "resources")
        shutil.copytree(RESOURCES, self.resources, copy_function=os.symlink,
                        ignore=shutil.ignore_patterns("tile.png", "norwester.ttf"))
        self.writable = os.path.join(self.dir, "writable")
        self.log_path = os.path.join(self.dir, "log.txt")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def shortest_word(self, letters):
        with sqlite3.connect(os.path.join(self.writable, "Quillory4.mp3")) as db:
            words = [w.upper() for (w,) in db.execute(
                "SELECT Word FROM WordCombos WHERE BankLetters = ?", (letters,))]
        return min(words, key=len)

    def test_letters_stay_readable_and_touchable_and_the_font_is_replaced_once(self):
        with open(self.log_path, "w") as log:
            game = Game(self.writable, "--scene", "GameScene", resources=self.resources, log=log)
            try:
                game.cmd("wait 1.5")
                close_dialogs(game)
                tree = game.dump()
                letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
                self.assertEqual(len(letters), 7)
                for n in range(1, 8):
                    self.assertEqual(named(tree, f"tile{n}Letter")["color"], WHITE, "not dark on the board")
                word = self.shortest_word(letters)
                # Touched a little off the centre of each letter, as a finger would.
                free = list(range(1, 8))
                for letter in word:
                    n = next(n for n in free if letters[n - 1] == letter)
                    free.remove(n)
                    tile = named(tree, f"tile{n}")
                    game.cmd(f"touch {tile['x'] + 8} {tile['y'] - 8}")
                tree = game.dump()
                tray = [named(tree, f"tile{n}Letter") for n in range(1, 8)]
                self.assertEqual(sum(1 for t in tray if t["color"] == GREEN), len(word), "a word shows green")
                game.cmd("tap @onConfirmSelected:")
                self.assertEqual(text(game.dump(), "word1"), word)
            finally:
                game.close()
        with open(self.log_path) as log:
            lines = log.read().splitlines()
        self.assertEqual(sum("norwester.ttf" in line for line in lines), 1, "one line for the missing font")
        self.assertTrue(any("default font" in line for line in lines))
        self.assertNotIn(DARK_GREY, [named(tree, f"tile{n}Letter")["color"] for n in range(1, 8)])


if __name__ == "__main__":
    sys.exit(unittest.main())
