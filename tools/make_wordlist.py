#!/usr/bin/env python3
"""Derives the game's acceptance dictionary from Debian's SCOWL word lists.

Takes the english and american "words" lists of SCOWL sizes 10 to 60, keeps entries
of three to seven letters a-z only (so proper names, possessives and contractions drop
out), drops anything SCOWL files as an abbreviation or contraction, removes the reviewed
blocklist and writes "word<TAB>size" lines sorted by word, where size is the smallest
SCOWL size the word appears at (10 = most common). Words of sizes up to 35 are the common
ones a bank is made of; the larger sizes are accepted as bonus words.

Usage: tools/make_wordlist.py [--scowl DIR] [--blocklist FILE] [--out FILE]
"""

import argparse
import pathlib
import re
import sys

SIZES = (10, 20, 35, 40, 50, 55, 60)
SPELLINGS = ("english", "american")
MIN_LETTERS = 3
MAX_LETTERS = 7
PLAIN_WORD = re.compile(r"[a-z]+")

ROOT = pathlib.Path(__file__).resolve().parent.parent


def read_list(path):
    if not path.exists():
        return []
    # Debian ships the lists converted to UTF-8; anything outside a-z is dropped anyway.
    return path.read_text(encoding="utf-8", errors="replace").split()


def read_blocklist(path):
    blocked = set()
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if not PLAIN_WORD.fullmatch(line):
            sys.exit(f"{path}:{number}: not a lower-case a-z word: {raw!r}")
        blocked.add(line)
    return blocked


def collect_words(scowl):
    first_size = {}
    for size in SIZES:
        for spelling in SPELLINGS:
            for word in read_list(scowl / f"{spelling}-words.{size}"):
                if PLAIN_WORD.fullmatch(word) and MIN_LETTERS <= len(word) <= MAX_LETTERS:
                    first_size.setdefault(word, size)
    return first_size


def collect_excluded(scowl):
    excluded = set()
    for size in SIZES:
        for spelling in SPELLINGS:
            for kind in ("abbreviations", "contractions"):
                excluded.update(read_list(scowl / f"{spelling}-{kind}.{size}"))
    return excluded


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scowl", type=pathlib.Path, default=pathlib.Path("/usr/share/dict/scowl"))
    parser.add_argument("--blocklist", type=pathlib.Path, default=ROOT / "resources/words/blocklist.txt")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "resources/words/words.txt")
    args = parser.parse_args()

    if not (args.scowl / "english-words.10").exists():
        sys.exit(f"no SCOWL lists in {args.scowl} (install the Debian package scowl)")

    words = collect_words(args.scowl)
    for word in collect_excluded(args.scowl):
        words.pop(word, None)
    blocked = read_blocklist(args.blocklist)
    removed = sorted(w for w in blocked if w in words)
    for word in removed:
        del words[word]

    lines = [f"{word}\t{words[word]}\n" for word in sorted(words)]
    args.out.write_text("".join(lines), encoding="ascii", newline="\n")

    by_size = {size: sum(1 for s in words.values() if s == size) for size in SIZES}
    print(f"{len(words)} words written to {args.out} (by size: {by_size}); "
          f"{len(removed)} blocked words removed, {len(blocked) - len(removed)} blocklist entries not in the lists")


if __name__ == "__main__":
    main()
