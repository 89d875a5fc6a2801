#!/usr/bin/env python3
"""Keyboard play end to end: the real binary spells and confirms a word of the shipped word
database by key events through the driver (letters, Backspace, Enter)."""

import os
import shutil
import sqlite3
import tempfile
import unittest

from quillory_session import BIN, POINTS, close_dialogs, Game, shown, text


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class KeyboardEndToEnd(unittest.TestCase):
    def setUp(self):
        self.writable = tempfile.mkdtemp(prefix="quillory-e2e-keys-")
        self.game = Game(self.writable, "--scene", "GameScene")

    def tearDown(self):
        self.game.close()
        shutil.rmtree(self.writable, ignore_errors=True)

    def test_a_word_spelled_and_confirmed_by_keys(self):
        game = self.game
        game.cmd("wait 1.5")
        close_dialogs(game)
        tree = game.dump()
        letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
        with sqlite3.connect(os.path.join(self.writable, "Quillory4.mp3")) as db:
            words = [w.upper() for (w,) in db.execute(
                "SELECT Word FROM WordCombos WHERE BankLetters = ? ORDER BY length(Word), Word",
                (letters,))]
        word = words[-1]
        # A wrong last letter first, taken back with Backspace.
        spare = next(c for c in letters if letters.count(c) > word.count(c)) if len(word) < 7 else None
        for letter in word[:-1]:
            game.cmd(f"key {letter.lower()}")
        if spare:
            game.cmd(f"key {spare.lower()}")
            game.cmd("key backspace")
        game.cmd(f"key {word[-1].lower()}")
        game.cmd("key enter")
        tree = game.dump()
        self.assertEqual(text(tree, "word1"), word)
        self.assertTrue(shown(tree, "word1"))
        self.assertEqual(text(tree, "p1Score"), str(POINTS[len(word)]))
        self.assertFalse(shown(tree, "strike1"))


if __name__ == "__main__":
    unittest.main()
