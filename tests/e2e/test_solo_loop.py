#!/usr/bin/env python3
"""The solo game loop end to end: the real binary, headless, driven line by line from the main
menu through levels, game over and a resumed game, checked against the databases it writes."""

import itertools
import os
import shutil
import sqlite3
import sys
import tempfile
import unittest

from quillory_session import BIN, POINTS, Game, close_dialogs, shown, text

LEVEL_CLEARED_BONUS = 5000


def screen(tree):
    """Class of the screen on the stage (the running scene's first child)."""
    children = tree.get("children", [])
    return children[0]["class"] if children else tree.get("class")


class SoloLoopTest(unittest.TestCase):
    def setUp(self):
        if not BIN or not os.path.exists(BIN):
            self.skipTest("QUILLORY_BIN does not name the built game")
        self.dir = tempfile.mkdtemp(prefix="quillory-e2e-")
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self):
        game = Game(self.dir)
        self.games.append(game)
        self.assertEqual(screen(game.dump()), "MainMenuScene")
        return game

    def words_db(self):
        return sqlite3.connect(os.path.join(self.dir, "Quillory4.mp3"))

    def saved_game(self):
        with sqlite3.connect(os.path.join(self.dir, "resume.s3db")) as db:
            db.row_factory = sqlite3.Row
            row = dict(db.execute("SELECT * FROM ResumeFree").fetchone())
            used = db.execute("SELECT * FROM UsedWordsFree").fetchone()
        row["used"] = [w for w in used if w != "-1"]
        return row

    def bank_words(self, letters):
        with self.words_db() as db:
            return [w.upper() for (w,) in db.execute(
                "SELECT Word FROM WordCombos WHERE BankLetters = ? ORDER BY rowid", (letters,))]

    def times_used(self, letters):
        with self.words_db() as db:
            return db.execute("SELECT TimesUsed FROM LetterBank WHERE BankLetters = ?", (letters,)).fetchone()[0]

    def close_dialogs(self, game):
        close_dialogs(game)

    def play_solo(self, game, selector="@onStartSelected:"):
        game.cmd("tap @onFreeSelected:")
        game.cmd(f"tap {selector}")
        game.cmd("wait 2")
        self.assertEqual(screen(game.dump()), "GameScene")
        self.close_dialogs(game)

    def current_bank(self):
        letters = self.saved_game()["letter_bank"]
        self.assertNotEqual(letters, "BLANK")
        return letters

    def confirm(self, game, word):
        game.cmd(f"spell {word}")
        game.cmd("tap @onConfirmSelected:")
        game.cmd("wait 0.3")

    def invalid_word(self, letters, words):
        for size in (3, 4):
            for combo in itertools.permutations(letters.upper(), size):
                candidate = "".join(combo)
                if candidate not in words:
                    return candidate
        self.fail(f"no invalid word in {letters}")

    def test_a_clearing_a_level_leads_to_the_next_bank(self):
        game = self.start()
        self.play_solo(game)
        letters = self.current_bank()
        words = self.bank_words(letters)
        before = self.times_used(letters)
        for word in words:
            self.confirm(game, word)
        game.cmd("wait 4")
        tree = game.dump()
        self.assertEqual(screen(tree), "LevelClearedScene")
        expected = sum(POINTS[len(w)] for w in words) + LEVEL_CLEARED_BONUS
        self.assertEqual(text(tree, "roundTotalCount"), str(expected))
        found = [text(tree, f"completedWords{i}") for i in range(1, 19)]
        self.assertEqual(found, (words + [""] * 18)[:18])
        self.assertTrue(all(text(tree, f"missedWords{i}") == "" for i in range(1, 19)))
        self.assertEqual(self.times_used(letters), before + 1)
        self.assertEqual(self.saved_game()["level"], 1)

        game.cmd("tap @onNextLevel:")
        game.cmd("wait 2")
        self.assertEqual(screen(game.dump()), "GameScene")
        self.close_dialogs(game)
        self.assertNotEqual(self.current_bank(), letters)
        self.assertEqual(text(game.dump(), "level"), "LEVEL 2")

    def test_b_three_strikes_end_the_game(self):
        game = self.start()
        self.play_solo(game)
        letters = self.current_bank()
        wrong = self.invalid_word(letters, self.bank_words(letters))
        for _ in range(3):
            self.confirm(game, wrong)
            game.cmd("wait 2.5")
        game.cmd("wait 3")
        tree = game.dump()
        self.assertEqual(screen(tree), "LevelClearedScene")
        game.cmd("wait 4")
        tree = game.dump()
        self.assertEqual(text(tree, "message"), "YOU'RE QUILLORY!")
        self.assertFalse(shown(tree, "redo"))
        self.assertTrue(shown(tree, "strike3"))
        game.cmd("tap @onQuitSelected:")
        game.cmd("wait 1.5")
        self.assertEqual(screen(game.dump()), "MainMenuScene")
        self.assertEqual(self.saved_game()["in_progress"], 0)

    def test_c_a_left_level_is_resumed_after_a_restart(self):
        game = self.start()
        self.play_solo(game)
        letters = self.current_bank()
        words = self.bank_words(letters)
        for word in words[:2]:
            self.confirm(game, word)
        self.confirm(game, self.invalid_word(letters, words))
        game.cmd("wait 2.5")
        score = text(game.dump(), "p1Score")
        game.cmd("key back")
        game.cmd("wait 1.5")
        self.assertEqual(screen(game.dump()), "MainMenuScene")
        game.close()

        saved = self.saved_game()
        self.assertEqual(saved["in_progress"], 1)
        self.assertEqual(saved["strikes"], 1)
        game = self.start()
        self.play_solo(game, "@onResumeSelected:")
        game.cmd("tap @onResumeSelected:")  # the play screen's own resume choice
        game.cmd("wait 1")
        self.close_dialogs(game)
        tree = game.dump()
        self.assertEqual(self.saved_game()["letter_bank"], letters)
        tiles = sorted(text(tree, f"tile{i}Letter") for i in range(1, 8))
        self.assertEqual(tiles, sorted(letters.upper()))
        self.assertEqual([text(tree, f"word{i}") for i in (1, 2)], words[:2])
        self.assertEqual(text(tree, "p1Score"), score)
        self.assertTrue(shown(tree, "strike1"))
        self.assertFalse(shown(tree, "strike2"))


if __name__ == "__main__":
    sys.exit(unittest.main())
