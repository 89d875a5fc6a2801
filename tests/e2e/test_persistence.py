#!/usr/bin/env python3
"""What the game keeps when it is stopped, or its files refuse it: a first launch cut short, a
kill at a level's end, a full disk, a file locked by another program, a folder that cannot be
written. The real binary, headless, driven line by line; the databases read with SQLite."""

import glob
import json
import os
import resource
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

import solo_play
from quillory_session import BIN, Game, GameEnded, close_dialogs, nodes, text
from solo_play import confirm, integrity, play_solo, screen

RESUME_TABLES = ["ResumeFree", "ResumeGrad", "GradAchievements", "UsedWordsFree", "UsedWordsGrad"]
APPLE_KEYS = ["PURCHASED_APPLES", "EARNED_APPLES", "FREE_APPLES"]


def full_disk(limit=4096):
    """For preexec_fn: files cannot grow beyond limit bytes, as on a full disk."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


class PersistenceTest(unittest.TestCase):
    def setUp(self):
        if not BIN or not os.path.exists(BIN):
            self.skipTest("QUILLORY_BIN does not name the built game")
        self.dir = tempfile.mkdtemp(prefix="quillory-persist-")
        self.logs = tempfile.mkdtemp(prefix="quillory-persist-logs-")
        self.games = []
        self.log_files = []

    def tearDown(self):
        for game in self.games:
            game.close()
        for handle in self.log_files:
            handle.close()
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.logs, ignore_errors=True)

    def start(self, folder=None, env=None, **options):
        folder = folder or self.dir
        log = os.path.join(self.logs, f"log{len(self.games)}.txt")
        handle = open(log, "w")
        self.log_files.append(handle)
        game = Game(folder, env=env, log=handle, **options)
        game.log_path = log
        self.games.append(game)
        game.cmd("wait 1")
        return game

    def log_of(self, game):
        game.close()
        self.log_files[self.games.index(game)].flush()
        with open(game.log_path) as log:
            return log.read()

    def settings(self, game):
        return json.loads(game.cmd("settings -")[-1])

    def apples(self, game):
        values = self.settings(game)
        return {key: values.get(key, {}).get("value") for key in APPLE_KEYS}

    def first_launch(self):
        """A normal first launch; returns its apples."""
        game = self.start()
        apples = self.apples(game)
        game.close()
        self.assertEqual(apples["FREE_APPLES"], "5")
        return apples

    def play_words(self, game, count):
        play_solo(game)
        letters = solo_play.saved_game(self.dir)["letter_bank"]
        words = solo_play.bank_words(self.dir, letters)[:count]
        for word in words:
            confirm(game, word)
        return letters, words

    def leave_to_menu(self, game):
        game.cmd("key back")
        game.cmd("wait 1.5")
        self.assertEqual(screen(game.dump()), "MainMenuScene")

    def assert_sound_store(self):
        for name in ("resume.s3db", "Quillory4.mp3", "settings.db"):
            path = os.path.join(self.dir, name)
            if os.path.exists(path):
                self.assertEqual(integrity(path), "ok", name)
        db = sqlite3.connect(os.path.join(self.dir, "resume.s3db"))
        try:
            for table in RESUME_TABLES:
                self.assertEqual(db.execute(f"SELECT count(*) FROM {table}").fetchone()[0], 1, table)
        finally:
            db.close()

    def test_a_store_half_built_by_a_killed_first_launch_is_repaired_and_keeps_words(self):
        # What a kill after the first row of the first launch left: every table, one row.
        db = sqlite3.connect(os.path.join(self.dir, "resume.s3db"))
        columns = ",".join(f"word{i}" for i in range(1, 25))
        db.executescript(
            "CREATE TABLE ResumeFree (level_score,total_score,timer,hints,hints_used,level,strikes,"
            "letter_bank,shuffled_letter_bank,in_progress,times_used);"
            "CREATE TABLE ResumeGrad (level_score,total_score,timer,hints,hints_used,level,strikes,"
            "letter_bank,shuffled_letter_bank,in_progress,times_used);"
            "CREATE TABLE GradAchievements (GPA_K,GPA_1,GPA_2,GPA_3,GPA_4,GPA_5,GPA_6,GPA_7,GPA_8,GPA_9,"
            f"GPA_10,GPA_11,GPA_12); CREATE TABLE UsedWordsFree ({columns}); CREATE TABLE UsedWordsGrad ({columns});"
            "INSERT INTO ResumeFree VALUES ('0','0',120,3,0,1,0,'BLANK','BLANK',0,0);")
        db.close()
        game = self.start()
        letters, words = self.play_words(game, 2)
        self.leave_to_menu(game)
        saved = solo_play.saved_game(self.dir)
        self.assertEqual(saved["letter_bank"], letters)
        self.assertEqual(saved["used"], words)
        self.assert_sound_store()
        self.assertIn("lacks a table or a row", self.log_of(game))

    def test_b_a_first_launch_killed_at_any_write_starts_whole_next_time(self):
        counting = self.start(env={**os.environ, "QUILLORY_KILL_AT_WRITE": "0"})
        steps = int(self.log_of(counting).split("write steps: ")[1].split()[0])
        self.assertGreater(steps, 5)
        for step in sorted({1 + (steps - 1) * i // 9 for i in range(10)}):
            with self.subTest(step=step):
                shutil.rmtree(self.dir)
                os.makedirs(self.dir)
                killed = Game(self.dir, env={**os.environ, "QUILLORY_KILL_AT_WRITE": str(step)})
                try:
                    killed.cmd("wait 1")
                except GameEnded:
                    pass
                killed.close()
                self.assertEqual(killed.proc.returncode, -signal.SIGKILL)
                game = self.start()
                self.assertEqual(screen(game.dump()), "MainMenuScene")
                self.assert_sound_store()
                letters, words = self.play_words(game, 1)
                self.leave_to_menu(game)
                self.assertEqual(solo_play.saved_game(self.dir)["used"], words)
                self.assertEqual(glob.glob(os.path.join(self.dir, "*.tmp*")), [])
                self.assertNotIn("DB query FAILED", self.log_of(game))

    def test_c_a_kill_at_a_level_end_resumes_on_the_next_level_counted_once(self):
        for moment, seconds in (("before the results", 0.5), ("on the results", 4)):
            with self.subTest(moment=moment):
                shutil.rmtree(self.dir)
                os.makedirs(self.dir)
                game = self.start()
                play_solo(game)
                letters = solo_play.saved_game(self.dir)["letter_bank"]
                for word in solo_play.bank_words(self.dir, letters):
                    confirm(game, word)
                game.cmd(f"wait {seconds}")
                game.kill()
                saved = solo_play.saved_game(self.dir)
                self.assertEqual((saved["level"], saved["letter_bank"], saved["in_progress"], saved["used"]),
                                 (1, "BLANK", 1, []))
                game = self.start()
                play_solo(game, "@onResumeSelected:")
                game.cmd("wait 1.5")
                close_dialogs(game)
                tree = game.dump()
                self.assertEqual(text(tree, "level"), "LEVEL 2")
                tiles = "".join(sorted(text(tree, f"tile{i}Letter") for i in range(1, 8)))
                self.assertNotEqual(tiles, "".join(sorted(letters)))
                self.assertEqual(solo_play.saved_game(self.dir)["level"], 1)

    def test_d_a_full_disk_sets_nothing_aside_and_the_level_plays(self):
        apples = self.first_launch()
        game = self.start(preexec_fn=full_disk())
        close_dialogs(game)
        play_solo(game)
        tree = game.dump()
        self.assertTrue(all(text(tree, f"tile{i}Letter") for i in range(1, 8)), "no bank on the board")
        log = self.log_of(game)
        self.assertNotIn("set aside", log)
        self.assertEqual(glob.glob(os.path.join(self.dir, "*.corrupt*")), [])
        game = self.start()
        self.assertEqual(self.apples(game), apples)

    def test_e_a_settings_file_locked_by_another_program_is_kept_and_saved_once_free(self):
        apples = self.first_launch()
        lock = sqlite3.connect(os.path.join(self.dir, "settings.db"), isolation_level=None)
        lock.execute("PRAGMA locking_mode=EXCLUSIVE")
        lock.execute("BEGIN EXCLUSIVE")
        game = self.start()
        self.assertFalse(os.path.exists(os.path.join(self.dir, "settings.db.corrupt")))
        # While the file is held the game runs on its values in memory, without waiting on it.
        started = time.monotonic()
        game.cmd("wait 0.05")
        self.assertLess(time.monotonic() - started, 2.0)
        lock.execute("ROLLBACK")
        lock.close()
        time.sleep(0.3)
        game.cmd("wait 0.1")
        self.assertEqual(self.apples(game), apples)
        self.assertIn("can be used again", self.log_of(game))
        game = self.start()
        self.assertEqual(self.apples(game), apples)

    def test_f_a_write_lock_never_stalls_a_frame_and_the_change_is_saved_later(self):
        self.first_launch()
        game = self.start()
        blocker = sqlite3.connect(os.path.join(self.dir, "settings.db"), isolation_level=None)
        blocker.execute("BEGIN IMMEDIATE")
        close_dialogs(game)
        play_solo(game)  # the play screen writes its screen number and more
        started = time.monotonic()
        game.cmd("wait 0.05")
        self.assertLess(time.monotonic() - started, 2.0)
        blocker.execute("ROLLBACK")
        blocker.close()
        time.sleep(0.3)
        game.cmd("wait 0.1")
        self.assertEqual(self.settings(game)["CURRENT_SCREEN"]["value"], "2")
        game.close()
        db = sqlite3.connect(os.path.join(self.dir, "settings.db"))
        self.assertEqual(db.execute("SELECT value FROM settings WHERE key='CURRENT_SCREEN'").fetchone()[0], "2")
        db.close()

    def test_g_a_folder_that_cannot_be_written_is_named_and_solo_still_plays(self):
        blocked = os.path.join(self.dir, "file")
        open(blocked, "w").close()
        folder = os.path.join(blocked, "data")
        game = self.start(folder=folder)
        tree = json.dumps(game.dump())
        self.assertIn("cannot be written", tree)
        self.assertIn(folder, tree)
        close_dialogs(game)
        play_solo(game)
        tree = game.dump()
        self.assertTrue(all(text(tree, f"tile{i}Letter") for i in range(1, 8)), "no bank on the board")
        self.assertIn(f"The game's data folder cannot be written: {folder}", self.log_of(game))

    def read_only(self, folder):
        """A wrapper that starts the game with folder mounted read-only (a private mount namespace)."""
        wrapper = ["unshare", "-m", "sh", "-c",
                   'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && exec "$@"', folder]
        probe = subprocess.run([*wrapper, "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no private read-only mount here: " + probe.stderr.decode().strip())
        return wrapper

    def test_i_a_read_only_folder_still_resumes_the_saved_game_unsaved_with_the_notice(self):
        self.first_launch()
        game = self.start()
        close_dialogs(game)
        letters, words = self.play_words(game, 2)
        self.leave_to_menu(game)
        game.close()
        settings = sqlite3.connect(os.path.join(self.dir, "settings.db"))
        settings.execute("UPDATE settings SET value = '166' WHERE key = 'FREE_APPLES'")
        settings.commit()
        settings.close()
        store = os.path.join(self.dir, "resume.s3db")
        with open(store, "rb") as saved:
            before = saved.read()

        game = self.start(wrapper=self.read_only(self.dir))
        tree = json.dumps(game.dump())
        self.assertIn("NOT SAVED", tree)
        self.assertEqual(self.apples(game)["FREE_APPLES"], "166", "the player's inventory, read from the settings")
        close_dialogs(game)
        play_solo(game, "@onResumeSelected:")
        tree = game.dump()
        self.assertEqual([text(tree, "word1"), text(tree, "word2")], words)
        self.assertEqual(sorted(text(tree, f"tile{i}Letter") for i in range(1, 8)), sorted(letters.upper()))
        extra = next(w for w in solo_play.bank_words(self.dir, letters) if w not in words)
        confirm(game, extra)
        self.assertEqual(text(game.dump(), "word3"), extra, "play goes on, unsaved")
        game.close()
        with open(store, "rb") as saved:
            self.assertEqual(saved.read(), before)

    def test_j_a_save_failing_during_play_is_told_once_and_retried(self):
        self.first_launch()
        game = self.start()
        close_dialogs(game)
        play_solo(game)
        letters = solo_play.saved_game(self.dir)["letter_bank"]
        words = solo_play.bank_words(self.dir, letters)[:2]
        db = sqlite3.connect(os.path.join(self.dir, "resume.s3db"), isolation_level=None, timeout=5)
        db.execute("CREATE TRIGGER full BEFORE UPDATE ON UsedWordsFree BEGIN SELECT RAISE(ABORT, 'full'); END")

        def notices():
            return [n for n in nodes(game.dump()) if n.get("name") == "achievementToast"]

        confirm(game, words[0])
        shown = notices()
        self.assertEqual(len(shown), 1, "the failed save is told on the screen")
        self.assertIn("cannot be saved", json.dumps(shown))
        game.cmd("wait 5")  # a save every second, each failing
        self.assertEqual(notices(), [], "told once, not every second")
        db.execute("DROP TRIGGER full")
        db.close()
        confirm(game, words[1])
        game.cmd("wait 1.5")
        game.kill()
        game.close()
        self.assertEqual(solo_play.saved_game(self.dir)["used"], words, "the saves were tried again")

    def test_k_a_game_killed_under_its_third_strike_still_reaches_the_leaderboard(self):
        self.first_launch()
        game = self.start()
        close_dialogs(game)
        play_solo(game)
        letters = solo_play.saved_game(self.dir)["letter_bank"]
        words = solo_play.bank_words(self.dir, letters)
        confirm(game, words[0])
        wrong = solo_play.invalid_word(letters, words)
        for strike in range(3):
            confirm(game, wrong)
            if strike < 2:
                game.cmd("wait 2.1")  # the X goes
        game.kill()  # under the third X, before the game over's report
        game.close()
        saved = solo_play.saved_game(self.dir)
        self.assertEqual(saved["in_progress"], 0, "a lost game never resumes")

        game = self.start()  # the next launch hands the finished game to the games service
        game.close()
        db = sqlite3.connect(os.path.join(self.dir, "games.db"))
        try:
            scores = db.execute("SELECT leaderboard, score FROM Scores ORDER BY leaderboard").fetchall()
        finally:
            db.close()
        self.assertIn(("leaderboard_total_score", int(saved["total_score"])), scores)
        game = self.start()
        game.close()
        db = sqlite3.connect(os.path.join(self.dir, "games.db"))
        try:
            count = db.execute("SELECT count(*) FROM Scores WHERE leaderboard='leaderboard_total_score'").fetchone()[0]
        finally:
            db.close()
        self.assertEqual(count, 1, "handed over once")

    def test_l_a_versus_game_leaves_the_saved_solo_game_whole(self):
        self.first_launch()
        env = dict(os.environ, QUILLORY_BOT_WAIT="0.3", QUILLORY_TOURNAMENT_SECONDS="20")
        game = self.start(env=env)
        close_dialogs(game)
        letters, words = self.play_words(game, 2)
        self.leave_to_menu(game)
        solo = solo_play.saved_game(self.dir)

        game.cmd("tap @onVsSelected:")
        game.cmd("tap @onStartSelected:")
        for _ in range(50):  # the robot joins on the game's own clock
            if screen(game.dump()) == "GameScene":
                break
            game.cmd("wait 0.2")
        self.assertEqual(screen(game.dump()), "GameScene", "no versus game")
        game.cmd("wait 1.1")
        tree = game.dump()
        shown = sorted(text(tree, f"tile{i}Letter") for i in range(1, 8))
        db = sqlite3.connect(os.path.join(self.dir, "Quillory4.mp3"))
        try:
            bank = next(b for (b,) in db.execute("SELECT BankLetters FROM LetterBank") if sorted(b.upper()) == shown)
        finally:
            db.close()
        confirm(game, solo_play.bank_words(self.dir, bank)[0])
        self.assertNotEqual(text(game.dump(), "p1Score"), "0", "a versus word was scored")
        game.kill()  # in the middle of the versus game
        game.close()
        self.assertEqual(solo_play.saved_game(self.dir), solo, "the solo save is untouched by versus")

        game = self.start()
        close_dialogs(game)
        play_solo(game, "@onResumeSelected:")
        tree = game.dump()
        self.assertEqual([text(tree, "word1"), text(tree, "word2")], words)
        self.assertEqual(sorted(text(tree, f"tile{i}Letter") for i in range(1, 8)), sorted(letters.upper()))

    def test_h_driver_and_settings_failures_are_reported(self):
        zero = os.path.join(self.dir, "settings.db")
        open(zero, "w").close()
        game = self.start()
        self.assertIsNotNone(game.attempt("shot /dev/full")[1])
        self.assertIsNotNone(game.attempt("wait 1e300")[1])
        self.assertIsNotNone(game.attempt("wait 86401")[1])
        self.assertIn("is empty (0 bytes)", self.log_of(game))


if __name__ == "__main__":
    sys.exit(unittest.main())
