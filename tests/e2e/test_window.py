#!/usr/bin/env python3
"""The game in a real window on a bare X server (Xvfb, no window manager): F11 fills the screen
with the frame in the middle and a soft copy of it in the bars, and F11 again gives the window back."""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from quillory_session import BIN

TOOLS = ("Xvfb", "xdotool", "xwd")


def screen_pixels(display):
    """The root window as rows of (r, g, b), read from xwd's dump (24 bits of colour in 3 or 4 bytes)."""
    dump = subprocess.run(["xwd", "-root", "-silent"], env={**os.environ, "DISPLAY": display},
                          capture_output=True, check=True, timeout=20).stdout
    fields = struct.unpack(">25I", dump[:100])
    header, width, height, colours = fields[0], fields[4], fields[5], fields[19]
    step, bytes_per_line = fields[11] // 8, fields[12]
    start = header + colours * 12
    rows = []
    for y in range(height):
        row = dump[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        rows.append([(row[step * x + 2], row[step * x + 1], row[step * x]) for x in range(width)])
    return rows


def window_box(env):
    """x, y, width, height of the game's window."""
    out = subprocess.run(["xdotool", "search", "--sync", "--name", "Quillory", "getwindowgeometry", "--shell"],
                         env=env, capture_output=True, text=True, check=True, timeout=30).stdout
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def share_black(rows, x0, x1):
    column = [rows[y][x] for y in range(0, len(rows), 8) for x in range(x0, x1, 8)]
    return sum(1 for p in column if max(p) < 8) / len(column)


@unittest.skipUnless(BIN and all(shutil.which(t) for t in TOOLS), "needs Xvfb, xdotool and xwd (scripts/install-deps)")
class WindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quillory-window-")
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x720x24"],
                                     pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as displayfd:
            self.display = ":" + displayfd.readline().strip()
        self.env = {**os.environ, "DISPLAY": self.display}
        self.env.pop("SDL_VIDEODRIVER", None)
        self.game = None

    def tearDown(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait(timeout=10)
        self.xvfb.terminate()
        self.xvfb.wait(timeout=10)
        shutil.rmtree(self.dir, ignore_errors=True)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True, timeout=20)
        time.sleep(1.5)

    def test_f11_without_a_window_manager_fills_the_screen_and_gives_the_window_back(self):
        script = os.path.join(self.dir, "rest.txt")
        with open(script, "w") as f:
            f.write("sleep 30\n")
        self.game = subprocess.Popen([BIN, "--writable", os.path.join(self.dir, "w"), "--script", script],
                                     env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        x, _, width, _ = window_box(self.env)
        deadline = time.time() + 30
        while share_black(screen_pixels(self.display), x + width // 4, x + 3 * width // 4) > 0.5:
            self.assertLess(time.time(), deadline, "the window never showed the game")
            time.sleep(0.5)
        self.assertGreater(share_black(screen_pixels(self.display), 0, max(8, x - 8)), 0.9,
                           "a window in the middle of an empty screen")

        self.key("F11")
        self.assertEqual(window_box(self.env)[2:], (1280, 720), "the window covers the screen")
        full = screen_pixels(self.display)
        self.assertLess(share_black(full, 440, 840), 0.05, "the frame in the middle of the screen")
        self.assertLess(share_black(full, 0, 400), 0.05, "the bars show the blurred frame, not black")
        self.assertLess(share_black(full, 880, 1280), 0.05)

        self.key("F11")
        self.assertEqual(window_box(self.env)[2], width, "F11 again gives the window back")
        self.assertGreater(share_black(screen_pixels(self.display), 0, max(8, x - 8)), 0.9)


if __name__ == "__main__":
    unittest.main()
