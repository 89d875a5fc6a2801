#!/usr/bin/env python3
"""A bonus word end to end on the shipped word database: the real binary, headless. A word of the
larger dictionary that the bank spells is accepted and scored without a strike, leaves the words
to go as they were, and the level's report counts it apart from the bank's words."""

import os
import shutil
import sqlite3
import tempfile
import unittest

from quillory_session import BIN, POINTS, Game, close_dialogs, shown, text
from solo_play import screen


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class BonusWordEndToEnd(unittest.TestCase):
    def setUp(self):
        self.writable = tempfile.mkdtemp(prefix="quillory-e2e-bonus-")
        self.game = Game(self.writable, "--scene", "GameScene")

    def tearDown(self):
        self.game.close()
        shutil.rmtree(self.writable, ignore_errors=True)

    def words(self, table, letters):
        with sqlite3.connect(os.path.join(self.writable, "Quillory4.mp3")) as db:
            return [w for (w,) in db.execute(f"SELECT Word FROM {table} WHERE BankLetters = ? ORDER BY rowid",
                                             (letters,))]

    def test_a_bonus_word_is_scored_and_counted_on_the_report(self):
        game = self.game
        game.cmd("wait 0.5")
        close_dialogs(game)
        tree = game.dump()
        letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
        words = self.words("WordCombos", letters)
        bonus = self.words("BonusWords", letters)
        if not bonus:
            self.skipTest(f"the bank {letters} has no bonus word")
        word = bonus[0]
        game.cmd(f"spell {word}")
        game.cmd("tap @onConfirmSelected:")
        tree = game.dump()
        self.assertFalse(shown(tree, "bigX"), f"{word} in {letters} was refused")
        self.assertEqual(text(tree, "p1Score"), str(POINTS[len(word)]))
        self.assertEqual(text(tree, "word1"), word)
        self.assertEqual(text(tree, "helpMessage"), f"{len(words)} WORDS TO GO!")

        with sqlite3.connect(os.path.join(self.writable, "Quillory4.mp3")) as db:
            (required,) = db.execute("SELECT Word FROM WordCombos WHERE BankLetters = ? AND RequiredWord = '1'",
                                     (letters,)).fetchone()
        game.cmd(f"spell {required}")
        game.cmd("tap @onConfirmSelected:")
        game.cmd("wait 63")
        tree = game.dump()
        self.assertEqual(screen(tree), "LevelClearedScene")
        self.assertEqual(text(tree, "bonusWordCount"), "1")
        found = [text(tree, f"completedWords{i}") for i in range(1, 19)]
        missed = [text(tree, f"missedWords{i}") for i in range(1, 19)]
        self.assertNotIn(word, found + missed)
        self.assertIn(required, found)


if __name__ == "__main__":
    unittest.main()
