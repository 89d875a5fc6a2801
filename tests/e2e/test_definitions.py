#!/usr/bin/env python3
"""Offline definitions end to end: clear a level on the shipped word database, touch a found word
on the report card and read its definition from the shipped definitions, with no network."""

import os
import shutil
import sqlite3
import tempfile
import unittest

from quillory_session import BIN, RESOURCES, close_dialogs, Game, named, nodes, text


def screen(tree):
    children = tree.get("children", [])
    return children[0]["class"] if children else tree.get("class")


@unittest.skipUnless(BIN and os.path.exists(BIN), "QUILLORY_BIN is not set (run through ctest)")
class DefinitionsEndToEnd(unittest.TestCase):
    def setUp(self):
        self.writable = tempfile.mkdtemp(prefix="quillory-e2e-definitions-")
        self.game = Game(self.writable, "--scene", "GameScene")

    def tearDown(self):
        self.game.close()
        shutil.rmtree(self.writable, ignore_errors=True)

    def test_a_found_word_shows_its_definition(self):
        game = self.game
        game.cmd("wait 0.5")
        close_dialogs(game)
        tree = game.dump()
        letters = "".join(text(tree, f"tile{n}Letter") for n in range(1, 8))
        with sqlite3.connect(os.path.join(self.writable, "Quillory4.mp3")) as db:
            words = [w.upper() for (w,) in db.execute(
                "SELECT Word FROM WordCombos WHERE BankLetters = ? ORDER BY rowid", (letters,))]
        for word in words:
            game.cmd(f"spell {word}")
            game.cmd("tap @onConfirmSelected:")
        game.cmd("wait 4")
        tree = game.dump()
        self.assertEqual(screen(tree), "LevelClearedScene")
        first = text(tree, "completedWords1")
        self.assertEqual(first, words[0])

        game.cmd("tap completedWords1")
        panel = named(game.dump(), "definitionPanel")
        self.assertIsNotNone(panel)
        self.assertEqual(text(panel, "definitionWord"), first)
        definitions = os.path.join(RESOURCES or os.path.join(os.path.dirname(BIN), "resources"),
                                   "definitions.db")
        with sqlite3.connect(definitions) as db:
            gloss = db.execute("SELECT Gloss FROM Senses WHERE Word = ? ORDER BY Ordinal",
                               (first.lower(),)).fetchone()
        shown = " ".join(n.get("text", "") for n in nodes(panel))
        if gloss:
            self.assertIn(gloss[0].split()[0], shown)
        else:
            self.assertIn("no entry", shown)
        game.cmd("key back")
        tree = game.dump()
        self.assertIsNone(named(tree, "definitionPanel"))
        self.assertEqual(screen(tree), "LevelClearedScene")


if __name__ == "__main__":
    unittest.main()
