#!/usr/bin/env python3
"""Crash test: solo games played through the driver and stopped by SIGKILL at random moments of
play (first launch, during play, under a strike's X, at a level's end, on the results screen),
some of them in the middle of a database write (the game's QUILLORY_KILL_AT_WRITE seam). After
each kill the game is started again on the same folder and must start, keep every database
sound, and resume with every word accepted before the kill, its score and strikes, the level
counted once, and apples that agree with the saved words.

    crash_test.py [KILLS] [--seed S] [--keep]     (scripts/crash-test KILLS runs it)
"""

import argparse
import collections
import json
import os
import random
import shutil
import signal
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import solo_play  # noqa: E402
from quillory_session import BIN, POINTS, Game, GameEnded, close_dialogs, shown, text  # noqa: E402
from solo_play import LEVEL_CLEARED_BONUS, confirm, integrity, invalid_word, screen  # noqa: E402

PHASES = ["first launch", "during play", "mid-strike", "level end", "results screen"]
# Every FAULT_EVERY-th run is stopped at a write step rather than at a moment of play.
FAULT_EVERY = 10
FAULT_RUNS = (0, 3, 6)
GRANTED_APPLES = 5
REQUIRED_WORD_APPLES = 2
APPLES = {4: 2, 5: 3, 6: 4, 7: 5}
USED_WORD_SLOTS = 18
RESUME_TABLES = ["ResumeFree", "ResumeGrad", "GradAchievements", "UsedWordsFree", "UsedWordsGrad"]


class Killed(Exception):
    """The run reached its kill."""


def apples_for(words, required):
    return sum(APPLES.get(len(w), 0) + (REQUIRED_WORD_APPLES if w == required else 0) for w in words)


class State:
    """What the player had when the game was killed, as far as the driver saw it answered."""

    def __init__(self):
        self.started = False  # a level was put on the board
        self.bank = None
        self.required = None
        self.words = []  # accepted this level
        self.strikes = 0
        self.won = False  # every word found: the saved game has moved to the next level
        self.total = 0

    def copy(self):
        other = State()
        other.__dict__.update({k: (list(v) if isinstance(v, list) else v) for k, v in self.__dict__.items()})
        return other


class Run:
    """One scenario. mode: "timed" (killed at a random moment of target), "injected" (killed at a
    random write step of target) or "count" (not killed; notes where each phase's steps start)."""

    def __init__(self, folder, logs, rng, target, mode, spans=None):
        self.folder, self.logs, self.rng = folder, logs, rng
        self.target, self.mode, self.spans = target, mode, spans or {}
        self.kill_file = os.path.join(folder + ".kill")
        self.phase = "first launch"
        self.state = State()
        self.pending = None  # the state the command in flight would leave
        self.game = None
        self.phase_starts = {}

    def steps_so_far(self):
        self.log.flush()
        with open(self.log.name) as log:
            steps = [int(line.split()[2]) for line in log if line.startswith("write step ")]
        return steps[-1] if steps else 0

    def arm(self, after, span=None):
        """The kill falls on one of the phase's next write steps (or on the span-th next)."""
        span = span or max(1, self.spans.get(self.target, 1))
        with open(self.kill_file, "w") as f:
            f.write(str(after + self.rng.randint(1, span)))

    def enter(self, phase):
        """The scenario moves on to phase: a counting run notes the step it starts at, an injected
        run aimed at it arms its kill."""
        self.phase = phase
        if self.mode == "count":
            self.phase_starts.setdefault(phase, self.steps_so_far() + 1)
        elif self.mode == "injected" and phase == self.target:
            self.arm(self.steps_so_far())

    def launch(self):
        env = dict(os.environ)
        if self.mode in ("count", "injected"):
            env["QUILLORY_KILL_AT_WRITE"] = "0"
            env["QUILLORY_KILL_FILE"] = self.kill_file
        self.log = open(os.path.join(self.logs, f"run-{time.monotonic_ns()}.log"), "w")
        return Game(self.folder, env=env, log=self.log)

    def send(self, line, after=None):
        """One command; after is the state it leaves when it completes."""
        self.pending = after
        self.game.cmd(line)
        if after is not None:
            self.state = after
        self.pending = None

    def kill_here(self, phase):
        """A timed kill: somewhere in the next stretch of game time of this phase."""
        if self.mode != "timed" or self.target != phase:
            return
        self.game.cmd(f"wait {self.rng.uniform(0.0, self.stretch):.3f}")
        self.game.kill()
        raise Killed()

    def play(self):
        if self.mode == "injected" and self.target == "first launch":
            self.arm(0)
        self.game = self.launch()
        try:
            if self.mode == "timed" and self.target == "first launch":
                time.sleep(self.rng.uniform(0.0, 0.4))
                self.game.kill()
                raise Killed()
            self.send("wait 1")
            self.enter("during play")
            self.send("tap @onFreeSelected:")
            # From START on, a new game with no word yet may be what is saved.
            started = self.state.copy()
            started.started = True
            self.send("tap @onStartSelected:", started)
            self.send("wait 2", started)
            close_dialogs(self.game)
            started.bank = solo_play.saved_game(self.folder)["letter_bank"]
            words = solo_play.bank_words(self.folder, started.bank)
            started.required = self.required_word(started.bank)
            wrong_at = self.rng.randint(0, len(words) - 1)
            play_until = self.rng.randint(1, len(words) - 1)
            for index, word in enumerate(words[:-1]):
                if index == wrong_at:
                    self.strike(invalid_word(started.bank, words))
                self.accept(word)
                if index + 1 == play_until:
                    self.stretch = 1.5
                    self.kill_here("during play")
            if wrong_at == len(words) - 1:
                self.strike(invalid_word(started.bank, words))
            self.enter("level end")
            self.accept(words[-1], last=True)
            self.stretch = 3.5
            self.kill_here("level end")
            self.enter("results screen")
            self.send("wait 4")
            if self.rng.random() < 0.5:
                self.send("tap @onNextLevel:")
                self.stretch = 1.5
            else:
                self.stretch = 3.0
            self.kill_here("results screen")
            if self.mode == "count":
                self.game.close()
                return "none"
            if self.mode == "injected":
                # The aimed step was not reached (this bank took fewer writes): the next one, or,
                # when nothing more is written, a kill at this moment, counted as such.
                self.arm(self.steps_so_far(), span=1)
                self.send("tap @onQuitSelected:" if screen(self.game.dump()) == "LevelClearedScene" else "wait 1")
                self.send("wait 1.5")
                self.mode = "timed"
            self.game.kill()
            raise Killed()
        except GameEnded:
            self.game.close()
            return self.phase
        except Killed:
            self.game.close()
            return self.phase
        finally:
            self.log.close()

    def required_word(self, bank):
        db = sqlite3.connect(os.path.join(self.folder, "Quillory4.mp3"), timeout=5)
        try:
            row = db.execute("SELECT Word FROM WordCombos WHERE BankLetters = ? AND RequiredWord = '1'",
                             (bank,)).fetchone()
        finally:
            db.close()
        return row[0].upper() if row else None

    def accept(self, word, last=False):
        after = self.state.copy()
        after.words.append(word)
        after.total += POINTS[len(word)] + (LEVEL_CLEARED_BONUS if last else 0)
        after.won = last
        self.send(f"spell {word}")
        self.send("tap @onConfirmSelected:", after)
        self.send("wait 0.3")

    def strike(self, word):
        self.enter("mid-strike")
        after = self.state.copy()
        after.strikes += 1
        self.send(f"spell {word}")
        self.send("tap @onConfirmSelected:", after)
        self.stretch = 2.2
        self.kill_here("mid-strike")
        self.send("wait 2.5")
        self.enter("during play")


def expected_rows(state):
    """The saved row a state leaves: (level, used words, total score, strikes)."""
    if not state.started:
        return None
    if state.won:
        return (1, [], state.total, state.strikes)
    return (0, state.words, state.total, state.strikes)


def paid_apples(state):
    return apples_for(state.words, state.required) if state.started else 0


def check(folder, logs, run):
    """The relaunched game: None when it lost nothing, else what went wrong."""
    for name in ("Quillory4.mp3", "resume.s3db", "settings.db"):
        path = os.path.join(folder, name)
        if os.path.exists(path) and integrity(path) != "ok":
            return f"{name} fails its integrity check"
    log = open(os.path.join(logs, f"check-{time.monotonic_ns()}.log"), "w")
    game = Game(folder, log=log)
    try:
        try:
            game.cmd("wait 1")
            if screen(game.dump()) != "MainMenuScene":
                return "the game did not start on the main menu"
        except GameEnded:
            return "the game did not start"
        db = sqlite3.connect(os.path.join(folder, "resume.s3db"), timeout=5)
        try:
            for table in RESUME_TABLES:
                if db.execute(f"SELECT count(*) FROM {table}").fetchone()[0] != 1:
                    return f"resume table {table} does not hold one row"
        finally:
            db.close()
        saved = solo_play.saved_game(folder)
        candidates = [s for s in (run.state, run.pending) if s is not None]
        row = (saved["level"], saved["used"], int(saved["total_score"]), saved["strikes"])
        matched = None
        for state in candidates:
            wanted = expected_rows(state)
            if wanted is None and saved["in_progress"] == 0:
                matched = state
            elif wanted is not None and saved["in_progress"] == 1 and row == wanted:
                matched = state
        if matched is None:
            return f"saved {row} in_progress={saved['in_progress']}, expected {[expected_rows(s) for s in candidates]}"
        if not matched.started:
            return None
        game.cmd("tap @onFreeSelected:")
        game.cmd("tap @onResumeSelected:")
        game.cmd("wait 2")
        if shown(game.dump(), "resumeButton"):
            game.cmd("tap @onResumeSelected:")
            game.cmd("wait 1.5")
        close_dialogs(game)
        tree = game.dump()
        if screen(tree) != "GameScene":
            return "resuming did not open the play screen"
        level, words, total, strikes = expected_rows(matched)
        # The used-words board has 18 slots; later words are kept but not shown.
        slots = min(len(words), USED_WORD_SLOTS)
        shown_words = [text(tree, f"word{i}") for i in range(1, slots + 1)]
        if shown_words != words[:slots]:
            return f"the resumed level shows {shown_words}, expected {words[:slots]}"
        if text(tree, "p1Score") not in (str(total), f"{total:,}"):
            return f"the resumed score is {text(tree, 'p1Score')}, expected {total}"
        if [shown(tree, f"strike{i}") for i in (1, 2, 3)] != [i <= strikes for i in (1, 2, 3)]:
            return f"the resumed strikes differ from {strikes}"
        if text(tree, "level") != f"LEVEL {level + 1}":
            return f"the resumed level reads {text(tree, 'level')}, expected LEVEL {level + 1}"
        apples = read_apples(game)
        if apples != GRANTED_APPLES + paid_apples(matched):
            return f"{apples} free apples, the saved words paid {paid_apples(matched)} over the grant"
        return None
    finally:
        game.close()
        log.close()


def read_apples(game):
    values = json.loads(game.cmd("settings -")[-1])
    return int(values.get("FREE_APPLES", {}).get("value", "0"))


def count_write_steps(folder, logs):
    """Where each phase's write steps start in one whole scenario, and the scenario's last step."""
    os.makedirs(folder)
    run = Run(folder, logs, random.Random(0), None, "count")
    run.phase_starts["first launch"] = 1
    run.play()
    with open(run.log.name) as log:
        last = next((int(line.split()[2]) for line in log if line.startswith("write steps: ")), None)
    if last is None:
        raise AssertionError("the seam counted nothing: is QUILLORY_KILL_AT_WRITE supported?")
    spans = {}
    for phase, begin in run.phase_starts.items():
        later = [s for s in run.phase_starts.values() if s > begin]
        spans[phase] = (min(later) if later else last + 1) - begin
    return spans


def crash_test(kills, seed=1, keep=False, out=sys.stdout):
    """Runs kills runs; returns {phase: [runs, lost]} and prints a line per failure."""
    root = tempfile.mkdtemp(prefix="quillory-crash-")
    logs = os.path.join(root, "logs")
    os.makedirs(logs)
    rng = random.Random(seed)
    tally = collections.OrderedDict((p, [0, 0]) for p in PHASES + ["injected: " + p for p in PHASES])
    failures = []
    try:
        spans = count_write_steps(os.path.join(root, "count"), logs)
        for i in range(kills):
            folder = os.path.join(root, f"run{i}")
            os.makedirs(folder)
            injected = i % FAULT_EVERY in FAULT_RUNS
            phase = PHASES[(i if not injected else i // FAULT_EVERY * len(FAULT_RUNS) + FAULT_RUNS.index(
                i % FAULT_EVERY)) % len(PHASES)]
            run = Run(folder, logs, random.Random(rng.random()), phase, "injected" if injected else "timed", spans)
            phase = run.play()
            key = ("injected: " if run.mode == "injected" else "") + phase
            problem = check(folder, logs, run)
            tally[key][0] += 1
            if problem:
                tally[key][1] += 1
                failures.append(f"run {i} ({key}): {problem}")
                print(f"run {i} ({key}, folder {folder}): {problem}", file=out)
            elif not keep:
                shutil.rmtree(folder, ignore_errors=True)
    finally:
        if not keep and not failures:
            shutil.rmtree(root, ignore_errors=True)
    return tally, failures


def report(tally, out=sys.stdout):
    total = sum(runs for runs, _ in tally.values())
    lost = sum(bad for _, bad in tally.values())
    for phase, (runs, bad) in tally.items():
        if runs:
            print(f"  {phase:<28} {runs - bad:>3} of {runs:>3} lost nothing", file=out)
    print(f"  {'all kills':<28} {total - lost:>3} of {total:>3} lost nothing", file=out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kills", nargs="?", type=int, default=30)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--keep", action="store_true", help="keep every run's folder")
    args = parser.parse_args()
    if not BIN or not os.path.exists(BIN):
        print("QUILLORY_BIN does not name the built game", file=sys.stderr)
        return 2
    print(f"crash test: {args.kills} kills, seed {args.seed}")
    tally, failures = crash_test(args.kills, args.seed, args.keep)
    report(tally)
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    sys.exit(main())
