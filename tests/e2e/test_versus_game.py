#!/usr/bin/env python3
"""A whole versus game through the real binary: against the game's own robot, and two players
against each other through one quillory-server. Tournaments are short. The game's own service runs
on the game's clock, so a game against the robot steps with `wait` (virtual time, no wall time);
the server's clock is real time, so games through it step with `sleep`."""

import json
import os
import shutil
import sqlite3
import subprocess
import tempfile
import time
import unittest

from quillory_session import BIN, RESOURCES, Game, named, text
from solo_play import invalid_word

TOURNAMENT_SECONDS = 16
RESOURCE_DIR = RESOURCES or (os.path.join(os.path.dirname(BIN), "resources") if BIN else "")


def screen(tree):
    children = tree.get("children", [])
    return children[0]["class"] if children else ""


def visible(tree, name):
    node = named(tree, name)
    return bool(node and node.get("visible"))


def bank_words(letters):
    """The words of the bank shown by the tiles, from the shipped database."""
    db = sqlite3.connect(os.path.join(RESOURCE_DIR, "Quillory4.mp3"))
    try:
        wanted = sorted(letters)
        for (bank,) in db.execute("SELECT BankLetters FROM LetterBank"):
            if sorted(bank.upper()) == wanted:
                return [r[0].upper() for r in db.execute(
                    "SELECT Word FROM WordCombos WHERE BankLetters = ? ORDER BY length(Word) DESC", (bank,))]
    finally:
        db.close()
    raise AssertionError(f"no bank of {letters}")


def tiles(tree):
    return "".join(text(tree, f"tile{i}Letter") for i in range(1, 8))


def settings(game):
    """The settings store's integers by key."""
    values = json.loads(game.cmd("settings -")[-1])
    return {k: int(v["value"]) for k, v in values.items() if v.get("type") in ("int", "integer")}


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class VersusGame(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="quillory-e2e-versus-game-")
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def start_game(self, name, *args):
        writable = os.path.join(self.scratch, name)
        os.makedirs(writable)
        env = dict(os.environ, QUILLORY_BOT_WAIT="0.3", QUILLORY_TOURNAMENT_SECONDS=str(TOURNAMENT_SECONDS))
        log = open(os.path.join(self.scratch, name + ".log"), "w")
        self.addCleanup(log.close)
        game = Game(writable, "--player-name", name, *args, env=env, log=log)
        self.addCleanup(game.close)
        game.cmd("wait 1")
        game.cmd("tap @onVsSelected:")
        game.cmd("tap @onStartSelected:")
        return game

    def until_screen(self, game, wanted, seconds, step="sleep"):
        """Steps the game until it shows wanted. step "sleep": seconds of wall time (a live
        server's clock); "wait": seconds of the game's own clock."""
        deadline = time.time() + seconds
        waited = 0.0
        while (time.time() < deadline) if step == "sleep" else (waited < seconds):
            tree = game.dump()
            if screen(tree) == wanted:
                return tree
            game.cmd(f"{step} 0.2")
            waited += 0.2
        self.fail(f"no {wanted} within {seconds} s (on {screen(game.dump())})")

    def confirm(self, game, word):
        game.cmd(f"spell {word}")
        game.cmd("tap @onConfirmSelected:")

    def test_a_game_against_the_robot_to_its_end_and_the_tally(self):
        game = self.start_game("Zed")
        tree = self.until_screen(game, "GameScene", 10, "wait")
        game.cmd("wait 1.1")  # the page turn
        tree = game.dump()
        self.assertEqual(text(tree, "player1"), "Zed")
        self.assertTrue(visible(tree, "player2"))
        self.assertTrue(text(tree, "player2"))
        words = bank_words(tiles(tree))
        self.confirm(game, words[-1])
        game.cmd("wait 0.3")
        self.assertNotEqual(text(game.dump(), "p1Score"), "0")
        self.assertEqual(settings(game).get("EARNED_APPLES", 0), 0, "no apples in versus play")

        tree = self.until_screen(game, "LevelClearedScene", TOURNAMENT_SECONDS + 10, "wait")
        game.cmd("wait 1.5")
        tree = game.dump()
        self.assertEqual(text(tree, "message"), "Game Over")
        tally = settings(game)
        self.assertEqual(sum(tally.get(k, 0) for k in ("wins", "loses", "ties")), 1, tally)
        game.cmd("tap @onQuitSelected:")
        game.cmd("wait 1.5")
        tree = game.dump()
        self.assertEqual(screen(tree), "WinLossScene")
        self.assertEqual(sum(int(text(tree, k + "Count")) for k in ("wins", "loses", "ties")), 1)

    def start_server(self):
        port_file = os.path.join(self.scratch, "port")
        log = open(os.path.join(self.scratch, "server.log"), "w")
        self.addCleanup(log.close)
        server = subprocess.Popen(
            [os.path.join(os.path.dirname(BIN), "quillory-server"), "--listen", "127.0.0.1:0", "--port-file",
             port_file, "--db", os.path.join(self.scratch, "server.db"), "--bot-wait", "60",
             "--tournament-seconds", str(TOURNAMENT_SECONDS),
             "--word-db", os.path.join(RESOURCE_DIR, "Quillory4.mp3")], stderr=log)

        def stop():
            server.terminate()
            server.wait(timeout=20)
        self.addCleanup(stop)
        deadline = time.time() + 10
        while time.time() < deadline:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    port = f.read().strip()
                if port:
                    return int(port)
            time.sleep(0.02)
        self.fail("the server did not start listening")

    def test_two_players_through_one_server(self):
        port = self.start_server()
        server = ("--tournament-server", f"127.0.0.1:{port}")
        ann = self.start_game("Ann", *server)
        bo = self.start_game("Bo", *server)
        trees = [self.until_screen(g, "GameScene", 15) for g in (ann, bo)]
        for g in (ann, bo):
            g.cmd("sleep 1.1")
        trees = [g.dump() for g in (ann, bo)]
        self.assertEqual(sorted(tiles(trees[0])), sorted(tiles(trees[1])), "one bank for both")
        self.assertEqual(text(trees[0], "player2"), "Bo")
        self.assertEqual(text(trees[1], "player2"), "Ann")
        words = bank_words(tiles(trees[0]))

        # A word on one side shows on the other: measured in wall time.
        self.confirm(ann, words[0])
        sent = time.time()
        seen = None
        while time.time() - sent < 2:
            bo.cmd("sleep 0.01")
            if text(bo.dump(), "p2Score") != "0":
                seen = time.time() - sent
                break
        self.assertIsNotNone(seen, "Bo never saw Ann's score")
        print(f"score seen by the opponent after {seen * 1000:.0f} ms", flush=True)
        self.assertEqual(text(bo.dump(), "p2Score"), text(ann.dump(), "p1Score"))

        # A strike likewise.
        self.confirm(bo, invalid_word(tiles(trees[1]), words))
        for _ in range(50):
            ann.cmd("sleep 0.02")
            if visible(ann.dump(), "strike1_2"):
                break
        self.assertTrue(visible(ann.dump(), "strike1_2"))

        for g in (ann, bo):
            self.until_screen(g, "LevelClearedScene", TOURNAMENT_SECONDS + 10)
        tallies = [settings(g) for g in (ann, bo)]
        self.assertEqual((tallies[0].get("wins", 0), tallies[0].get("loses", 0)), (1, 0), tallies)
        self.assertEqual((tallies[1].get("wins", 0), tallies[1].get("loses", 0)), (0, 1), tallies)

    def two_players(self):
        port = self.start_server()
        server = ("--tournament-server", f"127.0.0.1:{port}")
        ann = self.start_game("Ann", *server)
        bo = self.start_game("Bo", *server)
        for g in (ann, bo):
            self.until_screen(g, "GameScene", 15)
            g.cmd("sleep 1.1")
        return ann, bo

    def assert_stayer_wins(self, bo):
        # The server says the opponent has gone; the name label says so and the game plays on.
        for _ in range(50):
            if text(bo.dump(), "player2") == "Left game":
                break
            bo.cmd("sleep 0.05")
        self.assertEqual(text(bo.dump(), "player2"), "Left game")
        shot = os.environ.get("QUILLORY_OPPONENT_LEFT_SHOT")
        if shot:
            bo.cmd(f"shot {shot}")
        words = bank_words(tiles(bo.dump()))
        self.confirm(bo, words[0])
        self.until_screen(bo, "LevelClearedScene", TOURNAMENT_SECONDS + 10)
        self.assertEqual(settings(bo).get("wins", 0), 1)
        with open(os.path.join(self.scratch, "server.log")) as log:
            return log.read()

    def test_a_player_who_leaves_by_the_back_key_forfeits_and_the_other_plays_on(self):
        ann, bo = self.two_players()
        ann.cmd("key back")
        ann.cmd("sleep 0.3")
        self.assertEqual(screen(ann.dump()), "GameScene", "the back key asks before it forfeits")
        ann.cmd("tap forfeitConfirm")
        ann.cmd("sleep 1.5")
        self.assertEqual(screen(ann.dump()), "MainMenuScene")
        self.assertNotIn("wins", settings(ann))
        bo.cmd("sleep 0.5")
        self.assertEqual(screen(bo.dump()), "GameScene", "the other game goes on")
        self.assertIn("forfeit", self.assert_stayer_wins(bo).lower())

    def test_a_killed_player_forfeits_and_the_other_plays_on(self):
        ann, bo = self.two_players()
        ann.kill()
        bo.cmd("sleep 0.5")
        self.assertEqual(screen(bo.dump()), "GameScene")
        self.assert_stayer_wins(bo)


if __name__ == "__main__":
    unittest.main()
