#!/usr/bin/env python3
"""The game as a Linux player installs and starts it: an installed tree and the Debian package run
a level from anywhere, a run with no display says so, a run with no sound device says so once."""

import hashlib
import os
import shutil
import sqlite3
import struct
import subprocess
import tempfile
import unittest

from quillory_session import BIN, Game, nodes

SOURCE = os.environ.get("QUILLORY_SOURCE_DIR", "")
BUILD = os.path.dirname(os.path.dirname(BIN)) if BIN else ""
LEVEL_SCRIPT = "wait 1\n"


def clean_env(**extra):
    """The environment of a player's shell: nothing that points the game at the build tree."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("QUILLORY_RESOURCES", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "DISPLAY",
                        "WAYLAND_DISPLAY")}
    env.update(extra)
    return env


def source_hidden_wrapper():
    """As root, a private mount namespace with an empty folder over the source and build trees,
    so an installed game that still reached into them would fail."""
    if os.geteuid() != 0 or not shutil.which("unshare"):
        return ()
    # The inner folder first: once the outer one is covered the inner one is gone.
    folders = sorted({d for d in (SOURCE, BUILD) if d}, key=len, reverse=True)
    hide = " && ".join(f"mount -t tmpfs none '{d}'" for d in folders)
    return ("unshare", "-m", "--propagation", "private", "sh", "-c", f'{hide} && exec "$@"', "sh")


def bank_hash(path):
    """The word database's bank hash as docs/PROTOCOL.md defines it, computed independently."""
    sha = hashlib.sha256()

    def field(text):
        data = str(text).encode()
        sha.update(struct.pack("<I", len(data)) + data)

    field("quillory-banks-v1")
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
        for (letters,) in db.execute("SELECT BankLetters FROM LetterBank ORDER BY rowid"):
            field("B")
            field(letters)
        for row in db.execute("SELECT BankLetters, Word, RequiredWord, CAST(Difficulty AS TEXT) "
                              "FROM WordCombos ORDER BY rowid"):
            field("W")
            for column in row:
                field(column)
        tables = {name for (name,) in db.execute("SELECT name FROM sqlite_schema WHERE type = 'table'")}
        if "BonusWords" in tables:
            for row in db.execute("SELECT BankLetters, Word FROM BonusWords ORDER BY rowid"):
                field("X")
                for column in row:
                    field(column)
    return sha.hexdigest()


class DesktopInstallTest(unittest.TestCase):
    def setUp(self):
        if not BIN or not os.path.exists(BIN):
            self.skipTest("QUILLORY_BIN does not name the built game")
        self.dir = tempfile.mkdtemp(prefix="quillory-install-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def play_level(self, binary):
        """Solo from the main menu: every word of the bank, then the level-cleared screen."""
        writable = os.path.join(self.dir, "save")
        game = Game(writable, binary=binary, wrapper=source_hidden_wrapper(), env=clean_env())
        try:
            game.cmd("tap @onFreeSelected:")
            game.cmd("tap @onStartSelected:")
            game.cmd("wait 2")
            for _ in range(5):  # tip dialogs, closed by their close icons
                close = next((n for n in nodes(game.dump()) if n.get("image") == "close.png"
                              and n.get("visible")), None)
                if not close:
                    break
                game.cmd(f"touch {close['x']} {close['y']}")
                game.cmd("wait 0.5")
            with sqlite3.connect(os.path.join(writable, "resume.s3db")) as db:
                letters = db.execute("SELECT letter_bank FROM ResumeFree").fetchone()[0]
            with sqlite3.connect(os.path.join(writable, "Quillory4.mp3")) as db:
                words = [w.upper() for (w,) in db.execute(
                    "SELECT Word FROM WordCombos WHERE BankLetters = ?", (letters,))]
            self.assertTrue(words, f"no words for the bank {letters}")
            for word in words:
                game.cmd(f"spell {word}")
                game.cmd("tap @onConfirmSelected:")
                game.cmd("wait 0.3")
            game.cmd("wait 4")
            screen = game.dump()["children"][0]["class"]
            self.assertEqual(screen, "LevelClearedScene")
        finally:
            game.close()

    def test_installed_tree_plays_a_level_from_another_place(self):
        prefix = os.path.join(self.dir, "prefix")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        for path in ("bin/quillory", "share/quillory/MainMenuScene.ccbi",
                     "share/applications/quillory.desktop",
                     "share/icons/hicolor/256x256/apps/quillory.png",
                     "share/icons/hicolor/scalable/apps/quillory.svg", "share/man/man6/quillory.6.gz"):
            self.assertTrue(os.path.exists(os.path.join(prefix, path)), path)
        # The prefix is relocatable: the game finds its resources from where its binary is.
        moved = os.path.join(self.dir, "elsewhere")
        shutil.move(prefix, moved)
        self.play_level(os.path.join(moved, "bin", "quillory"))

    def test_debian_package_lists_its_files_and_runs(self):
        for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps"):
            if not shutil.which(tool):
                self.skipTest(f"{tool} is not installed (scripts/install-deps installs it)")
        out = os.path.join(self.dir, "pkg")
        subprocess.run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", out],
                       check=True, stdout=subprocess.DEVNULL)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        self.assertEqual(len(debs), 1, debs)
        self.assertRegex(debs[0], r"^quillory_[0-9.]+_amd64\.deb$")
        deb = os.path.join(out, debs[0])
        listing = subprocess.run(["dpkg-deb", "-c", deb], check=True, capture_output=True,
                                 text=True).stdout
        for path in ("./usr/bin/quillory", "./usr/share/quillory/Quillory4.mp3",
                     "./usr/share/applications/quillory.desktop",
                     "./usr/share/icons/hicolor/48x48/apps/quillory.png"):
            self.assertIn(path, listing)
        self.assertNotIn("test_", listing)
        depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                                 text=True).stdout
        for library in ("libsdl2-2.0-0", "libsqlite3-0", "libsdl2-mixer"):
            self.assertIn(library, depends)
        root = os.path.join(self.dir, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        self.play_level(os.path.join(root, "usr", "bin", "quillory"))

    def test_version_names_the_build_and_the_word_database(self):
        run = subprocess.run([BIN, "--version"], capture_output=True, text=True, timeout=60, check=True)
        lines = run.stdout.splitlines()
        self.assertRegex(lines[0], r"^quillory [0-9]+\.[0-9]+\.[0-9]+")
        resources = os.environ.get("QUILLORY_RESOURCES") or os.path.join(os.path.dirname(BIN), "resources")
        expected = bank_hash(os.path.join(resources, "Quillory4.mp3"))
        self.assertIn(f"bank content sha256: {expected}", lines)

    def test_no_display_exits_2_with_a_hint(self):
        run = subprocess.run([BIN, "--writable", os.path.join(self.dir, "w")], env=clean_env(),
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 2)
        self.assertIn("no display found", run.stderr)
        self.assertIn("--headless", run.stderr)

    def test_a_landscape_frame_is_refused_with_the_upright_one_named(self):
        run = subprocess.run([BIN, "--headless", "--frame", "1920x1080", "--writable", os.path.join(self.dir, "w")],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 2)
        self.assertIn("landscape", run.stderr)
        self.assertIn("--frame 1080x1920", run.stderr)

    def test_no_sound_device_logs_one_line(self):
        if not shutil.which("Xvfb"):
            self.skipTest("Xvfb is not installed (scripts/install-deps installs it)")
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24"],
                                pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            with os.fdopen(read_end) as displayfd:
                display = displayfd.readline().strip()
            env = clean_env(DISPLAY=f":{display}")
            if os.path.exists("/proc/asound/cards") and "no soundcards" not in open("/proc/asound/cards").read():
                env["AUDIODEV"] = "quillory_no_such_device"  # this machine has a card: ask for none
            script = os.path.join(self.dir, "level.txt")
            with open(script, "w") as f:
                f.write(LEVEL_SCRIPT)
            run = subprocess.run([BIN, "--writable", os.path.join(self.dir, "w"), "--window-scale", "0.25",
                                  "--script", script], env=env, capture_output=True, text=True, timeout=60)
        finally:
            xvfb.terminate()
            xvfb.wait(timeout=10)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr.count("no audio device: sound off"), 1, run.stderr)
        self.assertNotIn("ALSA lib", run.stderr)


if __name__ == "__main__":
    unittest.main()
