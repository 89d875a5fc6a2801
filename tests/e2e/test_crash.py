#!/usr/bin/env python3
"""The crash test's quick pass for CI: 30 kills at random moments and in the middle of database
writes, each followed by a restart that must lose nothing (scripts/crash-test N runs more)."""

import os
import sys
import time
import unittest

from crash_test import crash_test, report
from quillory_session import BIN

KILLS = 30


class CrashTest(unittest.TestCase):
    def test_no_kill_loses_anything(self):
        if not BIN or not os.path.exists(BIN):
            self.skipTest("QUILLORY_BIN does not name the built game")
        seed = int(os.environ.get("QUILLORY_CRASH_SEED", time.time()))
        tally, failures = crash_test(KILLS, seed)
        report(tally, sys.stderr)
        self.assertEqual(failures, [], f"seed {seed}")


if __name__ == "__main__":
    sys.exit(unittest.main())
