#!/usr/bin/env python3
"""A level killed at any moment resumes with everything it had: the real binary, headless, killed
with SIGKILL right after an accepted word at ten moments of one level, relaunched and resumed each
time. The words, their score, the strikes and the apples the words paid come back, and the clock
gives back at most one second. A game killed on the report goes on with the next level and its
full time."""

import contextlib
import os
import shutil
import sqlite3
import sys
import tempfile
import unittest

from quillory_session import BIN, POINTS, Game, close_dialogs, shown, text
from solo_play import invalid_word, play_solo, screen

# Apples a word pays by its number of letters; the required word pays two more in solo play.
APPLES = {4: 2, 5: 3, 6: 4, 7: 5}
REQUIRED_WORD_APPLES = 2
# Banks with at least this many words, so ten accepted words never clear the level.
MIN_BANK_WORDS = 12
# (seconds of play before the moment, a strike first?) for the ten moments.
MOMENTS = [(0.5, False), (3.0, False), (7.3, False), (1.0, True), (6.0, False),
           (0.1, False), (5.5, False), (2.0, True), (4.2, False), (3.9, False)]


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class KillAndResumeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quillory-e2e-kill-")
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def words_db(self):
        return contextlib.closing(sqlite3.connect(os.path.join(self.dir, "Quillory4.mp3")))

    def launch(self):
        self.game = Game(self.dir)
        self.assertEqual(screen(self.game.dump()), "MainMenuScene")
        return self.game

    def keep_only_large_banks(self):
        """The first launch copies the word database; banks too small for ten words are marked
        used, so the level draws a large one."""
        self.launch().close()
        with self.words_db() as db, db:
            db.execute("UPDATE LetterBank SET TimesUsed = 1 WHERE BankLetters IN (SELECT BankLetters "
                       "FROM WordCombos GROUP BY BankLetters HAVING COUNT(*) < ?)", (MIN_BANK_WORDS,))

    def bank(self, letters):
        with self.words_db() as db:
            rows = db.execute("SELECT Word, RequiredWord FROM WordCombos WHERE BankLetters = ? "
                              "ORDER BY rowid", (letters,)).fetchall()
        words = [w.upper() for w, _ in rows]
        required = [w.upper() for w, r in rows if r == "1"]
        return words, (required[0] if required else words[0])

    def apples(self, tree):
        return int(text(tree, "appleLabel"))

    def test_a_kill_after_any_accepted_word_resumes_with_all_of_it(self):
        self.keep_only_large_banks()
        game = self.launch()
        play_solo(game)
        tree = game.dump()
        letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
        words, required = self.bank(letters)
        self.assertGreaterEqual(len(words), MIN_BANK_WORDS, letters)
        # The required word last among the shortest, so that its extra apples come mid-level.
        chosen = sorted(words, key=len)[:len(MOMENTS)]
        non_word = invalid_word(letters, words)
        apples_at_start = self.apples(tree)
        accepted, strikes = [], 0

        for moment, (seconds, strike_first) in enumerate(MOMENTS):
            game.cmd(f"wait {seconds}")
            if strike_first:
                game.cmd(f"spell {non_word}")
                game.cmd("tap @onConfirmSelected:")
                strikes += 1
                game.cmd("wait 2.1")
            word = chosen[moment]
            game.cmd(f"spell {word}")
            game.cmd("tap @onConfirmSelected:")
            accepted.append(word)
            before = game.dump()
            self.assertEqual(text(before, f"word{len(accepted)}"), word)
            clock = int(text(before, "gameTimer"))
            game.kill()
            game.close()

            game = self.launch()
            play_solo(game, "@onResumeSelected:")  # the menu's RESUME resumes the level
            tree = game.dump()
            where = f"moment {moment + 1}, killed at {clock} s after {word}"
            self.assertEqual([text(tree, f"word{i}") for i in range(1, len(accepted) + 1)], accepted, where)
            self.assertFalse(shown(tree, f"word{len(accepted) + 1}"), where)
            self.assertEqual(text(tree, "p1Score"), str(sum(POINTS[len(w)] for w in accepted)), where)
            self.assertEqual([shown(tree, f"strike{i}") for i in (1, 2, 3)],
                             [strikes >= 1, strikes >= 2, strikes >= 3], where)
            resumed = int(text(tree, "gameTimer"))
            self.assertLessEqual(resumed, clock + 1, where)
            self.assertGreaterEqual(resumed, clock - 2, where)
            paid = sum(APPLES.get(len(w), 0) + (REQUIRED_WORD_APPLES if w == required else 0)
                       for w in accepted)
            self.assertEqual(self.apples(tree), apples_at_start + paid, where)
            self.assertEqual(text(tree, "helpMessage"), f"{len(words) - len(accepted)} WORDS TO GO!", where)

    def test_b_a_game_killed_on_the_report_resumes_on_the_next_level_with_the_full_time(self):
        game = self.launch()
        play_solo(game)
        tree = game.dump()
        letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
        words, _ = self.bank(letters)
        game.cmd("wait 54")  # the level is cleared with a few seconds left
        for word in words:
            game.cmd(f"spell {word}")
            game.cmd("tap @onConfirmSelected:")
        game.cmd("wait 4")
        self.assertEqual(screen(game.dump()), "LevelClearedScene")
        game.kill()
        game.close()

        game = self.launch()
        play_solo(game, "@onResumeSelected:")
        close_dialogs(game)  # the next level's tip holds the clock until it is closed
        tree = game.dump()
        self.assertEqual(text(tree, "gameTimer"), "60")
        self.assertEqual(text(tree, "level"), "LEVEL 2")
        self.assertNotEqual("".join(text(tree, f"tile{n}Letter") for n in range(1, 8)), letters)
        game.cmd("wait 5.05")
        tree = game.dump()
        self.assertEqual(text(tree, "gameTimer"), "55")
        self.assertFalse(shown(tree, "bigX"))
        self.assertFalse(shown(tree, "strike1"))

    def test_c_power_ups_in_effect_survive_a_kill(self):
        """The hall pass waiting on its slot and a multiplier the bus has just dropped, killed while
        the bus's star still plays: both are on the board again after RESUME."""
        game = self.launch()
        play_solo(game)
        game.cmd("tap bookTile")
        game.cmd("wait 2.5")  # the book is on its slot, the bus back
        game.cmd("tap busTile")
        game.cmd("wait 0.2")
        before = game.dump()
        carrying = [n for n in range(1, 8) if shown(before, f"tile{n}Multiplier")]
        self.assertEqual(len(carrying), 1, "the bus dropped one multiplier")
        tile = carrying[0]
        multiplier = text(before, f"tile{tile}Multiplier")
        self.assertTrue(shown(before, "hallPassBook"))
        game.kill()
        game.close()

        game = self.launch()
        play_solo(game, "@onResumeSelected:")
        tree = game.dump()
        self.assertEqual([n for n in range(1, 8) if shown(tree, f"tile{n}Multiplier")], [tile])
        self.assertEqual(text(tree, f"tile{tile}Multiplier"), multiplier)
        self.assertEqual([text(tree, f"tile{n}Letter") for n in range(1, 8)],
                         [text(before, f"tile{n}Letter") for n in range(1, 8)])
        self.assertTrue(shown(tree, "hallPassBook"), "the hall pass is armed again")


if __name__ == "__main__":
    sys.exit(unittest.main())
