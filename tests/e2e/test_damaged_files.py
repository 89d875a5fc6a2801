#!/usr/bin/env python3
"""Damaged files: each database, the settings file, each screen layout, a picture and a font,
truncated, zeroed and with flipped bytes. The game must start, say in its log what it set aside,
and play a level (or, with the play screen's own layout broken, say what is missing)."""

import glob
import os
import shutil
import sys
import tempfile
import unittest

from quillory_session import BIN, RESOURCES, Game, close_dialogs, nodes, shown, text
from solo_play import play_solo, screen

WRITABLE_FILES = ["resume.s3db", "Quillory4.mp3", "settings.db"]
# Each damaged resource and the screen it is checked on; the play screen is reached from the menu.
# A layout is damaged in both places it ships (the top for iOS, Scenes/ for the others).
RESOURCE_FILES = [("GameScene.ccbi", None), ("MainMenuScene.ccbi", None),
                  ("LevelClearedScene.ccbi", "LevelClearedScene"), ("TrophyScene.ccbi", "TrophyScene"),
                  ("WinLossScene.ccbi", "WinLossScene"), ("Assets/widescreen/bg_game.png", None),
                  ("Assets/widescreen/tile.png", None), ("norwester.ttf", None)]


def truncated(data):
    return data[: len(data) // 2]


def zeroed(data):
    return bytes(len(data))


def flipped(data):
    damaged = bytearray(data)
    for offset in range(0, len(damaged), max(1, len(damaged) // 7)):
        damaged[offset] ^= 0xFF
    return bytes(damaged)


DAMAGE = [truncated, zeroed, flipped]


def damage(path, how):
    with open(path, "rb") as f:
        data = f.read()
    os.unlink(path)  # a linked copy of the resources must not change the original
    with open(path, "wb") as f:
        f.write(how(data))


class DamagedFilesTest(unittest.TestCase):
    def setUp(self):
        if not BIN or not os.path.exists(BIN) or not RESOURCES:
            self.skipTest("QUILLORY_BIN and QUILLORY_RESOURCES must name the built game")
        self.root = tempfile.mkdtemp(prefix="quillory-damaged-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def launch(self, folder, resources=None, scene=None):
        log_path = os.path.join(self.root, "game.log")
        log = open(log_path, "w")
        game = Game(folder, *(["--scene", scene] if scene else []), resources=resources, log=log)
        game.log_handle, game.log_path = log, log_path
        return game

    def finish(self, game):
        game.close()
        game.log_handle.close()
        with open(game.log_path, errors="replace") as log:
            return log.read()

    @staticmethod
    def says_what_is_missing(tree):
        return any("damaged or missing" in n.get("text", "") for n in nodes(tree) if n.get("visible"))

    def plays_a_level(self, game):
        """A level on the board, or a screen that says what it misses."""
        game.cmd("wait 1")
        close_dialogs(game)
        tree = game.dump()
        if screen(tree) == "MainMenuScene":
            if self.says_what_is_missing(tree):
                return True
            play_solo(game)
        if shown(game.dump(), "resumeButton"):  # the saved game's own panel
            game.cmd("tap @onResumeSelected:")
            game.cmd("wait 1.5")
            close_dialogs(game)
        tree = game.dump()
        # A picture is read when it is first drawn: draw the board, damaged pictures and all.
        game.cmd(f"shot {os.path.join(self.root, 'board.png')}")
        return all(text(tree, f"tile{i}Letter") for i in range(1, 8)) or self.says_what_is_missing(tree)

    def prepared_folder(self, name):
        folder = os.path.join(self.root, name)
        game = self.launch(folder)
        game.cmd("wait 1")
        close_dialogs(game)
        play_solo(game)
        game.cmd("key back")
        game.cmd("wait 1.5")
        self.finish(game)
        return folder

    def test_damaged_databases_and_settings_are_set_aside_and_a_level_plays(self):
        for name in WRITABLE_FILES:
            for how in DAMAGE:
                with self.subTest(file=name, damage=how.__name__):
                    folder = self.prepared_folder(f"{name}-{how.__name__}")
                    damage(os.path.join(folder, name), how)
                    for side in glob.glob(os.path.join(folder, name + "-*")):
                        os.unlink(side)  # the damage is in the file itself
                    game = self.launch(folder)
                    started = self.plays_a_level(game)
                    log = self.finish(game)
                    self.assertTrue(started, "no level on the board")
                    for kept in glob.glob(os.path.join(folder, "*.corrupt")):
                        self.assertTrue(os.path.basename(kept) in log, f"{kept} set aside without a word")
                    if how is not flipped:  # flipped bytes may land in text SQLite cannot judge
                        self.assertTrue(os.path.exists(os.path.join(folder, name + ".corrupt")))

    def test_damaged_layouts_pictures_and_fonts_leave_a_game_that_starts_and_plays(self):
        for name, scene in RESOURCE_FILES:
            for how in DAMAGE:
                with self.subTest(file=name, damage=how.__name__):
                    resources = os.path.join(self.root, f"resources-{len(os.listdir(self.root))}")
                    shutil.copytree(RESOURCES, resources, copy_function=os.link)
                    for path in (os.path.join(resources, name), os.path.join(resources, "Scenes", name)):
                        if os.path.exists(path):
                            damage(path, how)
                    folder = os.path.join(self.root, f"data-{len(os.listdir(self.root))}")
                    game = self.launch(folder, resources=resources, scene=scene)
                    if scene:
                        game.cmd("wait 1")
                        tree = game.dump()
                        started = screen(tree) == scene and (how is flipped or self.says_what_is_missing(tree))
                    else:
                        started = self.plays_a_level(game)
                    log = self.finish(game)
                    self.assertTrue(started, "neither the screen nor a word of what is missing")
                    self.assertTrue(os.path.basename(name) in log, "the damaged file is not named in the log")
                    shutil.rmtree(resources, ignore_errors=True)

if __name__ == "__main__":
    sys.exit(unittest.main())
