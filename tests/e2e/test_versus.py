#!/usr/bin/env python3
"""Versus play from the main menu of the real binary: VERSUS, START, the tournament service's
dashboard finding an opponent, a robot found, and the play screen of the tournament; once with the
game's own service and once through a real quillory-server."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from quillory_session import BIN, RESOURCES, Game, named, text

SHOTS = os.environ.get("QUILLORY_SHOTS", "")
BOT_WAIT = "0.5"


def screen(tree):
    children = tree.get("children", [])
    return children[0]["class"] if children else ""


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class VersusEndToEnd(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="quillory-e2e-versus-")
        self.writable = os.path.join(self.scratch, "writable")
        os.makedirs(self.writable)

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def start_server(self):
        port_file = os.path.join(self.scratch, "port")
        self.server_log = open(os.path.join(self.scratch, "server.log"), "w")
        server = subprocess.Popen(
            [os.path.join(os.path.dirname(BIN), "quillory-server"), "--listen", "127.0.0.1:0", "--port-file",
             port_file, "--db", os.path.join(self.scratch, "server.db"), "--bot-wait", BOT_WAIT,
             "--word-db", os.path.join(RESOURCES or os.path.join(os.path.dirname(BIN), "resources"),
                                       "Quillory4.mp3")],
            stderr=self.server_log)
        self.addCleanup(self.stop_server, server)
        deadline = time.time() + 10
        while time.time() < deadline:
            if os.path.exists(port_file) and open(port_file).read().strip():
                return int(open(port_file).read())
            self.assertIsNone(server.poll(), "the server stopped")
            time.sleep(0.02)
        self.fail("the server did not start listening")

    def stop_server(self, server):
        server.terminate()
        server.wait(timeout=20)
        self.server_log.close()

    def play_versus(self, *args):
        env = dict(os.environ, QUILLORY_BOT_WAIT=BOT_WAIT)
        game = Game(self.writable, "--player-name", "Zed", *args, env=env)
        self.addCleanup(game.close)
        game.cmd("wait 1")
        game.cmd("tap @onVsSelected:")
        game.cmd("tap @onStartSelected:")
        game.cmd("wait 0.1")
        tree = game.dump()
        self.assertIsNotNone(named(tree, "tournamentDashboard"), "START in versus opens the dashboard")
        self.assertEqual(text(tree, "dashboardStatus"), "Finding an opponent")
        self.assertEqual(text(tree, "dashboardPlayer"), "Playing as Zed")
        self.assertIsNone(named(tree, "versusDialog"))
        if SHOTS:
            game.cmd(f"shot {SHOTS}/dashboard_finding.png")

        # The robot comes after the wait, by the server's clock: real time.
        for _ in range(40):
            game.cmd("sleep 0.25")
            tree = game.dump()
            if text(tree, "dashboardStatus") == "Opponent found":
                break
        self.assertEqual(text(tree, "dashboardStatus"), "Opponent found")
        self.assertTrue(text(tree, "dashboardOpponent"))
        self.assertIn("robot", text(tree, "dashboardDetail"))
        if SHOTS:
            game.cmd(f"shot {SHOTS}/dashboard_found.png")

        game.cmd("wait 2.5")
        tree = game.dump()
        self.assertIsNone(named(tree, "tournamentDashboard"))
        self.assertEqual(screen(tree), "GameScene", "the tournament's start opens the play screen")
        return game

    def test_the_games_own_service_finds_a_robot(self):
        self.play_versus()

    def test_a_tournament_server_finds_a_robot(self):
        port = self.start_server()
        self.play_versus("--tournament-server", f"127.0.0.1:{port}")
        self.server_log.flush()
        with open(os.path.join(self.scratch, "server.log")) as log:
            self.assertIn("Zed", log.read())


if __name__ == "__main__":
    unittest.main()
