"""Playing solo through the driver, and reading what the game saved: shared by the end-to-end
tests of the solo loop, of saving and of crashes."""

import itertools
import os
import sqlite3

from quillory_session import close_dialogs

LEVEL_CLEARED_BONUS = 5000


def screen(tree):
    """Class of the screen on the stage (the running scene's first child)."""
    children = tree.get("children", [])
    return children[0]["class"] if children else tree.get("class")


def connect(path):
    db = sqlite3.connect(path, timeout=5)
    db.row_factory = sqlite3.Row
    return db


def saved_game(folder):
    """The saved solo game: the ResumeFree row, with its used words under "used"."""
    db = connect(os.path.join(folder, "resume.s3db"))
    try:
        row = dict(db.execute("SELECT * FROM ResumeFree").fetchone())
        used = db.execute("SELECT * FROM UsedWordsFree").fetchone()
    finally:
        db.close()
    row["used"] = [w for w in used if w != "-1"]
    return row


def bank_words(folder, letters):
    db = connect(os.path.join(folder, "Quillory4.mp3"))
    try:
        return [r[0].upper() for r in db.execute(
            "SELECT Word FROM WordCombos WHERE BankLetters = ? ORDER BY rowid", (letters,))]
    finally:
        db.close()


def times_used(folder, letters):
    db = connect(os.path.join(folder, "Quillory4.mp3"))
    try:
        return db.execute("SELECT TimesUsed FROM LetterBank WHERE BankLetters = ?", (letters,)).fetchone()[0]
    finally:
        db.close()


def integrity(path):
    """PRAGMA integrity_check's verdict on a database file ("ok" when sound)."""
    db = sqlite3.connect(path, timeout=5)
    try:
        return "; ".join(r[0] for r in db.execute("PRAGMA integrity_check"))
    finally:
        db.close()


def play_solo(game, selector="@onStartSelected:"):
    """From the main menu into the play screen, by START (or RESUME with its selector)."""
    game.cmd("tap @onFreeSelected:")
    game.cmd(f"tap {selector}")
    game.cmd("wait 2")
    if screen(game.dump()) != "GameScene":
        raise AssertionError("the play screen did not open")
    close_dialogs(game)


def confirm(game, word):
    game.cmd(f"spell {word}")
    game.cmd("tap @onConfirmSelected:")
    game.cmd("wait 0.3")


DICTIONARY_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "words",
                               "words.txt")
_dictionary = None


def dictionary():
    """Every word the game accepts in some bank (bank and bonus words), upper case."""
    global _dictionary
    if _dictionary is None:
        with open(DICTIONARY_PATH, encoding="ascii") as lines:
            _dictionary = {line.split("\t")[0].upper() for line in lines}
    return _dictionary


def invalid_word(letters, words):
    """Three or four of the letters that are no word of the bank nor any bonus word."""
    for size in (3, 4):
        for combo in itertools.permutations(letters.upper(), size):
            candidate = "".join(combo)
            if candidate not in words and candidate not in dictionary():
                return candidate
    raise AssertionError(f"no invalid word in {letters}")
