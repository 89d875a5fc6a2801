#!/usr/bin/env python3
"""The solo game loop end to end: the real binary, headless, driven line by line from the main
menu through levels, game over and a resumed game, checked against the databases it writes."""

import os
import shutil
import sys
import tempfile
import unittest

import solo_play
from quillory_session import BIN, POINTS, Game, close_dialogs, shown, text
from solo_play import LEVEL_CLEARED_BONUS, confirm, invalid_word, play_solo, screen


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

    def saved_game(self):
        return solo_play.saved_game(self.dir)

    def bank_words(self, letters):
        return solo_play.bank_words(self.dir, letters)

    def times_used(self, letters):
        return solo_play.times_used(self.dir, letters)

    def current_bank(self):
        letters = self.saved_game()["letter_bank"]
        self.assertNotEqual(letters, "BLANK")
        return letters

    def test_a_clearing_a_level_leads_to_the_next_bank(self):
        game = self.start()
        play_solo(game)
        letters = self.current_bank()
        words = self.bank_words(letters)
        before = self.times_used(letters)
        for word in words:
            confirm(game, word)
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
        close_dialogs(game)
        self.assertNotEqual(self.current_bank(), letters)
        self.assertEqual(text(game.dump(), "level"), "LEVEL 2")

    def test_b_three_strikes_end_the_game(self):
        game = self.start()
        play_solo(game)
        letters = self.current_bank()
        wrong = invalid_word(letters, self.bank_words(letters))
        for _ in range(3):
            confirm(game, wrong)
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
        play_solo(game)
        letters = self.current_bank()
        words = self.bank_words(letters)
        for word in words[:2]:
            confirm(game, word)
        confirm(game, invalid_word(letters, words))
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
        play_solo(game, "@onResumeSelected:")  # one RESUME: the menu's choice is not asked again
        game.cmd("wait 1")
        close_dialogs(game)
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
