"""The locker end to end: the real binary, step by step. Open the locker from its picture, turn
the dial to the bell by dragging it, buy one, close the locker and ring the bell, reading every
count and label from the node tree."""

import json
import math
import os
import shutil
import tempfile
import unittest

from quillory_session import BIN, Game, close_dialogs, named, shown, text

BELL_PRICE = 5
# Dial values are eighths of a turn clockwise; the bell is at five eighths.
BELL_DEGREES = 5 * 45


def turn_dial(game, degrees):
    """Drags the dial's grip clockwise around its centre, in chords of at most 90 degrees."""
    while degrees > 0:
        step = min(degrees, 90)
        tree = game.dump()
        centre, grip = named(tree, "lockDial"), named(tree, "lockGrip")
        dx, dy = grip["x"] - centre["x"], grip["y"] - centre["y"]
        radius = math.hypot(dx, dy)
        start = math.atan2(dx, dy)  # clockwise from the top
        end = start + math.radians(step)
        target = (centre["x"] + radius * math.sin(end), centre["y"] + radius * math.cos(end))
        game.cmd(f"drag lockGrip {target[0] - grip['x']:.2f} {target[1] - grip['y']:.2f}")
        degrees -= step


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class LockerEndToEnd(unittest.TestCase):
    def setUp(self):
        self.writable = tempfile.mkdtemp(prefix="quillory-e2e-locker-")
        self.game = Game(self.writable, "--scene", "GameScene")

    def tearDown(self):
        self.game.close()
        shutil.rmtree(self.writable, ignore_errors=True)

    def test_buy_a_bell_in_the_locker_and_ring_it(self):
        game = self.game
        game.cmd("wait 0.5")
        close_dialogs(game)
        tree = game.dump()
        apples = int(text(tree, "aLabel"))
        bells = int(text(tree, "bellCount"))
        self.assertGreaterEqual(apples, BELL_PRICE)
        self.assertFalse(shown(tree, "locker"))

        game.cmd("tap lockerSprite")
        tree = game.dump()
        self.assertTrue(shown(tree, "locker"))
        self.assertTrue(shown(tree, "lockDial"))
        self.assertEqual(text(tree, "helpMessage"), "YOUR LOCKER")

        turn_dial(game, BELL_DEGREES)
        tree = game.dump()
        self.assertEqual(text(tree, "lockerMessage"), "BELL: Use it to extend the length of the level by 10 secs.")
        self.assertTrue(shown(tree, "useApplesButton"))
        self.assertEqual(text(tree, "numberApples"), str(BELL_PRICE))
        self.assertEqual(text(tree, "lockLabel"), "use")

        game.cmd("tap lockButton")
        tree = game.dump()
        self.assertEqual(text(tree, "bellCount"), str(bells + 1))
        self.assertEqual(text(tree, "aLabel"), str(apples - BELL_PRICE))
        self.assertEqual(text(tree, "appleLabel"), str(apples - BELL_PRICE))
        self.assertEqual(named(tree, "bellTile")["color"], [255, 0, 0])
        self.assertTrue(shown(tree, "locker"), "the locker stays open after a purchase")

        # On round to the close mark; the centre button then shuts the locker.
        turn_dial(game, 360 - BELL_DEGREES + 10)
        game.cmd("tap lockButton")
        game.cmd("wait 1.1")
        tree = game.dump()
        self.assertFalse(shown(tree, "locker"))
        self.assertTrue(shown(tree, "lockerSprite"))
        clock = text(tree, "gameTimer")

        game.cmd("tap bellTile")
        tree = game.dump()
        self.assertEqual(text(tree, "bellCount"), str(bells))
        self.assertTrue(shown(tree, "bonusTimer"))
        self.assertEqual(text(tree, "bonusTimer"), "10")
        game.cmd("wait 3.05")
        tree = game.dump()
        self.assertEqual(text(tree, "bonusTimer"), "08")
        self.assertEqual(text(tree, "gameTimer"), clock, "the level's clock waits for the bell")

        saved = json.loads(game.cmd("settings -")[-1])
        self.assertEqual(saved["BELL"]["value"], str(bells))
        self.assertEqual(saved["FREE_APPLES"]["value"], str(apples - BELL_PRICE))


if __name__ == "__main__":
    unittest.main()
