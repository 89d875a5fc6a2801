#!/usr/bin/env python3
"""Lays rendered pictures out on one sheet to review them together.

contact_sheet.py PNG_DIR OUT.png [NAME...]: every PNG of PNG_DIR (or the named ones), labelled,
on a neutral grey so that light and dark pictures both show.
"""

import os
import struct
import subprocess
import sys


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    src, out = sys.argv[1], sys.argv[2]
    names = sys.argv[3:] or sorted(n[:-4] for n in os.listdir(src) if n.endswith(".png"))
    cell, cols = 200, 8
    rows = (len(names) + cols - 1) // cols
    parts = []
    for i, name in enumerate(names):
        w, h = png_size(os.path.join(src, name + ".png"))
        s = min(1.0, (cell - 20) / w, (cell - 40) / h)
        x = (i % cols) * cell + (cell - w * s) / 2
        y = (i // cols) * cell + 8 + (cell - 40 - h * s) / 2
        parts.append(f'<image href="{name}.png" x="{x:.1f}" y="{y:.1f}" width="{w * s:.1f}" height="{h * s:.1f}"/>')
        parts.append(f'<text x="{(i % cols) * cell + cell / 2}" y="{(i // cols) * cell + cell - 10}" '
                     f'font-family="DejaVu Sans" font-size="12" text-anchor="middle" fill="#222">{name}</text>')
    sheet = os.path.join(src, "_sheet.svg")
    with open(sheet, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * cell}" height="{rows * cell}">'
                f'<rect width="100%" height="100%" fill="#9a9a9a"/>{"".join(parts)}</svg>')
    subprocess.run(["rsvg-convert", "-o", out, sheet], check=True)
    os.remove(sheet)


if __name__ == "__main__":
    main()
