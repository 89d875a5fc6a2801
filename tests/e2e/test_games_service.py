#!/usr/bin/env python3
"""The desktop games service end to end: sign in on the trophy screen, unlock an achievement in
a level (its toast shows), and find it unlocked, with the score, after the game is started again."""

import os
import shutil
import sqlite3
import tempfile
import unittest

from quillory_session import BIN, close_dialogs, Game, named, nodes, text

SHOTS = os.environ.get("QUILLORY_SHOTS", "")


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class GamesServiceEndToEnd(unittest.TestCase):
    def setUp(self):
        self.writable = tempfile.mkdtemp(prefix="quillory-e2e-games-")

    def tearDown(self):
        shutil.rmtree(self.writable, ignore_errors=True)

    def run_game(self, *args):
        game = Game(self.writable, *args)
        self.addCleanup(game.close)
        return game

    def five_letter_word(self, letters):
        with sqlite3.connect(os.path.join(self.writable, "Quillory4.mp3")) as db:
            rows = db.execute("SELECT Word FROM WordCombos WHERE BankLetters = ? AND length(Word) IN (5, 6) "
                              "ORDER BY length(Word), rowid",
                              (letters,)).fetchall()
        return rows[0][0].upper()

    def test_unlocked_in_a_level_and_listed_after_a_restart(self):
        trophy = self.run_game("--scene", "TrophyScene")
        trophy.cmd("wait 1")
        trophy.cmd("tap signInButton")
        self.assertIsNotNone(named(trophy.dump(), "profileOverlay"))
        for _ in range(10):
            trophy.cmd("key backspace")
        for letter in "zoe":
            trophy.cmd(f"key {letter}")
        trophy.cmd("key enter")
        trophy.close()

        play = self.run_game("--scene", "GameScene")
        play.cmd("wait 0.5")
        close_dialogs(play)
        tree = play.dump()
        letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
        play.cmd(f"spell {self.five_letter_word(letters)}")
        play.cmd("tap @onConfirmSelected:")
        toasts = [n["children"] for n in nodes(play.dump()) if n.get("name") == "achievementToast"]
        texts = [c.get("text") for kids in toasts for c in kids if c.get("name") == "toastText"]
        self.assertIn(texts[0], ("Achievement unlocked: High Five", "Achievement unlocked: Six Pack",
                                 "Achievement unlocked: Lucky Seven"))
        play.close()

        again = self.run_game("--scene", "TrophyScene")
        again.cmd("wait 1")
        again.cmd("tap achievementsButton")
        again.cmd("wait 0.5")
        tree = again.dump()
        self.assertTrue(text(tree, "overlayHeading").startswith("1 of 22 unlocked"))
        self.assertEqual(text(tree, "overlayFooter"), "Player: Zoe")
        rows = [n for n in nodes(named(tree, "overlayRows")) if n.get("name", "").startswith("overlayRow")]
        shown_titles = {text(r, "rowTitle"): named(r, "rowPicture")["opacity"] for r in rows}
        self.assertEqual(len([t for t, opacity in shown_titles.items() if opacity == 255]), 1)
        if SHOTS:
            again.cmd(f"shot {SHOTS}/games_achievements.png")
        again.cmd("key back")
        self.assertIsNone(named(again.dump(), "gamesOverlay"))
        self.assertIsNotNone(named(again.dump(), "achievementsButton"), "still on the trophy screen")


if __name__ == "__main__":
    unittest.main()
