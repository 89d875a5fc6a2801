#!/usr/bin/env python3
"""A word database copied by an earlier version (no bonus words, no difficulty per bank, no
stamp) in the writable area: the real binary replaces it with this version's file at launch,
keeps the usage counts of the banks that still exist, and plays from it."""

import os
import shutil
import sqlite3
import tempfile
import unittest

from quillory_session import BIN, RESOURCES, Game, close_dialogs
from solo_play import screen


def query(path, sql, *args):
    with sqlite3.connect(path) as db:
        return db.execute(sql, args).fetchall()


@unittest.skipUnless(BIN and os.path.exists(BIN) and RESOURCES, "QUILLORY_BIN and QUILLORY_RESOURCES must be set")
class WordDatabaseUpgrade(unittest.TestCase):
    def setUp(self):
        self.writable = tempfile.mkdtemp(prefix="quillory-e2e-upgrade-")
        self.copy = os.path.join(self.writable, "Quillory4.mp3")
        shutil.copyfile(os.path.join(RESOURCES, "Quillory4.mp3"), self.copy)
        # As an earlier version left it: its own tables only, two banks played, one bank gone.
        with sqlite3.connect(self.copy) as db:
            db.executescript("DROP TABLE BonusWords; DROP INDEX LetterBankByUse;"
                             "ALTER TABLE LetterBank DROP COLUMN Difficulty; PRAGMA user_version = 0;"
                             "UPDATE LetterBank SET TimesUsed = 4 WHERE rowid = 1;"
                             "UPDATE LetterBank SET TimesUsed = 2 WHERE rowid = 2;"
                             "INSERT INTO LetterBank (BankLetters, TimesUsed) VALUES ('QQQQQQQ', 9);")
        self.first, self.second = (r[0] for r in query(self.copy, "SELECT BankLetters FROM LetterBank "
                                                                   "WHERE rowid IN (1, 2) ORDER BY rowid"))

    def tearDown(self):
        shutil.rmtree(self.writable, ignore_errors=True)

    def test_an_older_copy_is_replaced_keeping_the_usage_counts(self):
        game = Game(self.writable)
        try:
            game.cmd("tap @onFreeSelected:")
            game.cmd("tap @onStartSelected:")
            game.cmd("wait 2")
            close_dialogs(game)
            self.assertEqual(screen(game.dump()), "GameScene")
        finally:
            game.close()
        shipped_stamp = query(os.path.join(RESOURCES, "Quillory4.mp3"), "PRAGMA user_version")[0][0]
        self.assertNotEqual(shipped_stamp, 0)
        self.assertEqual(query(self.copy, "PRAGMA user_version")[0][0], shipped_stamp)
        self.assertGreater(query(self.copy, "SELECT count(*) FROM BonusWords")[0][0], 0)
        counts = dict(query(self.copy, "SELECT BankLetters, TimesUsed FROM LetterBank WHERE TimesUsed > 0"))
        # The level just started on the least used bank is not counted until its report.
        self.assertEqual(counts, {self.first: 4, self.second: 2})


if __name__ == "__main__":
    unittest.main()
