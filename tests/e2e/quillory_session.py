"""Shared by the end-to-end tests: one run of the real binary in interactive script mode, and
helpers to read the node tree its `dump` prints."""

import json
import os
import subprocess

BIN = os.environ.get("QUILLORY_BIN", "")
RESOURCES = os.environ.get("QUILLORY_RESOURCES", "")
# Points of a word by its number of letters.
POINTS = {3: 25, 4: 75, 5: 200, 6: 500, 7: 1000}


class GameEnded(AssertionError):
    """The program was gone before it answered."""


class Game:
    """The program started headless with `--script -`; cmd() sends one line and waits for its
    `ok`, returning the lines printed before it."""

    def __init__(self, writable, *extra_args, binary=None, wrapper=(), env=None, resources=None, log=None,
                 preexec_fn=None):
        """binary: another copy of the game (an installed one finds its own resources);
        wrapper: a command line the game is started under; resources: another resource folder;
        log: an open file that takes the game's log; preexec_fn: run in the child before the game
        starts (limits, signals)."""
        args = [binary or BIN, "--headless", "--writable", writable, *extra_args, "--script", "-"]
        if resources or (RESOURCES and binary is None):
            args += ["--resources", resources or RESOURCES]
        self.proc = subprocess.Popen([*wrapper, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=log or subprocess.DEVNULL, text=True, env=env,
                                     preexec_fn=preexec_fn)
        self.writable = writable

    def cmd(self, line):
        output, error = self.attempt(line)
        if error:
            raise AssertionError(f"{line}: {error}")
        return output

    def attempt(self, line):
        """Sends one line; returns the lines printed before the answer and the error line, or
        None when the answer was `ok`."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        output = []
        while True:
            reply = self.proc.stdout.readline()
            if not reply:
                raise GameEnded(f"the game ended during: {line}")
            reply = reply.rstrip("\n")
            if reply == "ok":
                return output, None
            if reply.startswith("error:"):
                return output, reply
            output.append(reply)

    def dump(self):
        return json.loads(self.cmd("dump -")[-1])

    def kill(self):
        """SIGKILL, as a phone's system or a crash would stop the game."""
        self.proc.kill()
        self.proc.wait(timeout=60)

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.close()
            except BrokenPipeError:
                pass
            self.proc.wait(timeout=60)
        elif not self.proc.stdin.closed:
            self.proc.stdin.close()
        self.proc.stdout.close()


def nodes(tree):
    yield tree
    for child in tree.get("children", []):
        yield from nodes(child)


def named(tree, name):
    return next((n for n in nodes(tree) if n.get("name") == name), None)


def text(tree, name):
    node = named(tree, name)
    return node.get("text", "") if node else None


def shown(tree, name):
    node = named(tree, name)
    return bool(node and node.get("visible"))


def close_dialogs(game, attempts=5):
    """Dismisses the dialogs that show over the screen (the tips at a level's start) by their close
    icons; fails on a dialog that has none."""
    for _ in range(attempts):
        tree = game.dump()
        dialog = next((n for n in nodes(tree) if n.get("class") == "DialogBox" and n.get("visible")), None)
        if not dialog:
            return
        close = next((n for n in nodes(dialog) if n.get("image") == "close.png" and n.get("visible")), None)
        if close is None:
            raise AssertionError("a dialog without a close icon")
        game.cmd(f"touch {close['x']} {close['y']}")
        game.cmd("wait 0.5")
