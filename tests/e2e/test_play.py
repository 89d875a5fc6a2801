#!/usr/bin/env python3
"""One solo level on the shipped word database, end to end: the real binary, headless, driven
line by line on the play screen; two words and a non-word, checked on screen and in the resume
database."""

import os
import shutil
import sqlite3
import tempfile
import unittest

from quillory_session import BIN, POINTS, Game, close_dialogs, shown, text
from solo_play import invalid_word


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class PlayScreenEndToEnd(unittest.TestCase):
    def setUp(self):
        self.writable = tempfile.mkdtemp(prefix="quillory-e2e-play-")
        self.game = Game(self.writable, "--scene", "GameScene")

    def tearDown(self):
        self.game.close()
        shutil.rmtree(self.writable, ignore_errors=True)

    def bank_words(self, letters):
        with sqlite3.connect(os.path.join(self.writable, "Quillory4.mp3")) as db:
            rows = db.execute("SELECT Word, RequiredWord FROM WordCombos WHERE BankLetters = ?",
                              (letters,)).fetchall()
        return [w.upper() for w, _ in rows], [w.upper() for w, r in rows if r == "1"]

    def resume(self, sql):
        with sqlite3.connect(os.path.join(self.writable, "resume.s3db")) as db:
            return db.execute(sql).fetchone()

    def test_two_words_and_a_non_word(self):
        game = self.game
        game.cmd("wait 0.5")
        close_dialogs(game)
        tree = game.dump()
        letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
        self.assertEqual(len(letters), 7)
        words, required = self.bank_words(letters)
        self.assertTrue(words, f"no words for the bank {letters}")
        self.assertEqual(len(required), 1)
        self.assertEqual(text(tree, "gameTimer"), "60")
        self.assertEqual(text(tree, "helpMessage"), f"{len(words)} WORDS TO GO!")

        chosen = sorted(words, key=len)[:2]
        for word in chosen:
            game.cmd(f"spell {word}")
            game.cmd("tap @onConfirmSelected:")
        score = sum(POINTS[len(w)] for w in chosen)
        tree = game.dump()
        self.assertEqual(text(tree, "p1Score"), str(score))
        self.assertEqual([text(tree, "word1"), text(tree, "word2")], chosen)
        self.assertTrue(shown(tree, "word2"))
        self.assertFalse(shown(tree, "word3"))
        self.assertFalse(shown(tree, "strike1"))

        non_word = invalid_word(letters, words)
        game.cmd(f"spell {non_word}")
        game.cmd("tap @onConfirmSelected:")
        tree = game.dump()
        self.assertTrue(shown(tree, "bigX"))
        self.assertTrue(shown(tree, "bigXInvalid"))
        self.assertTrue(shown(tree, "strike1"))
        self.assertFalse(shown(tree, "strike2"))
        self.assertEqual(text(tree, "p1Score"), str(score))

        # The strike saved the game: the bank, the score, the strike and the two words.
        strikes, total, bank, in_progress = self.resume(
            "SELECT strikes, total_score, letter_bank, in_progress FROM ResumeFree")
        self.assertEqual((int(strikes), int(total), bank, int(in_progress)), (1, score, letters, 1))
        used = self.resume("SELECT * FROM UsedWordsFree")
        self.assertEqual(list(used[:3]), chosen + ["-1"])

        game.cmd("wait 2.1")
        tree = game.dump()
        self.assertFalse(shown(tree, "bigX"))
        self.assertEqual(text(tree, "helpMessage"), f"{len(words) - 2} WORDS TO GO!")


if __name__ == "__main__":
    unittest.main()
