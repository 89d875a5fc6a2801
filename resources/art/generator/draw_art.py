#!/usr/bin/env python3
"""Writes the game's pictures as SVG files into resources/art/ (and resources/art/shared/).

Run it after changing a drawing; the build renders the SVG files. Pictures drawn by hand may sit
beside the written ones: this script only overwrites the names it draws.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))

import icons  # noqa: E402
from svgkit import *  # noqa: E402,F401,F403

ART_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
PICTURES = {}


def draws(name, shared=False):
    def register(fn):
        PICTURES[name] = (fn, "shared" if shared else "")
        return fn

    return register


# The widescreen design (1080x1920) is taller than the 768x1024 one: its full-screen pictures are
# drawn again at that shape, 768 points wide and this tall, and rendered for that folder only.
WIDE_H = 768 * 1920 / 1080


def full_screen(name):
    """Registers fn(h) for the 1024-point-tall design and, in widescreen/, the taller one."""

    def register(fn):
        PICTURES[name] = (lambda: fn(1024), "")
        PICTURES["widescreen/" + name] = (lambda: fn(WIDE_H), "widescreen")
        return fn

    return register


def sticker(body, w, h, box=100, margin=8):
    """An object of icons.py as a sticker: white rim and soft shadow, fitted into w x h."""
    s = min(w - 2 * margin, h - 2 * margin - 3) / box
    x = (w - box * s) / 2
    y = (h - 3 - box * s) / 2
    return picture(w, h, group(place(body, x, y, s), filter="url(#sticker)"))


# ---------------------------------------------------------------- objects and power-ups

for _name, _fn, _size in (("apple", icons.apple, 64), ("star", icons.star, 64), ("hint", icons.bulb, 84),
                          ("tutor", icons.cap, 84), ("bell", icons.bell, 84), ("shuffle", icons.shuffle, 84),
                          ("eraser", icons.eraser, 84), ("book", icons.book, 84), ("help", icons.question, 84),
                          ("trophy", icons.trophy, 110), ("achievement", icons.medal, 90),
                          ("gamecenter", icons.podium, 90), ("shopping", icons.bag, 120),
                          ("error", icons.warning, 120), ("tournament_clock", icons.clock, 64),
                          ("versus_robot", icons.robot, 120), ("versus_player", icons.pupil, 120)):
    draws(_name)(lambda fn=_fn, size=_size: sticker(fn(), size, size))


@draws("apple_basket")
def apple_basket():
    return sticker(icons.basket(), 150, 130)


@draws("bus")
def bus():
    s = 1.0
    return picture(208, 118, group(place(icons.bus(), 4, 2, s), filter="url(#shadow)"))


@draws("locker_small")
def locker_small():
    return picture(96, 120, group(place(icons.locker(100, 100), 0, 8, 0.96), filter="url(#sticker)"))


# ---------------------------------------------------------------- round buttons with a glyph


def round_button(size, glyph, colour, dark, pressed=False, glyph_scale=0.55):
    r = size / 2 - 5
    cx = size / 2
    cy = size / 2 - 2 + (3 if pressed else 0)
    lip = "" if pressed else circle(cx, cy + 4, r, fill=dark)
    face = circle(cx, cy, r, fill=lg([(0, colour), (1, dark)]) if not pressed else dark, stroke="#ffffff",
                  stroke_width=3)
    shine = ellipse(cx, cy - r * 0.45, r * 0.62, r * 0.32, fill="#ffffff", opacity=0.25 if not pressed else 0.12)
    gs = size * glyph_scale / 100
    g = place(glyph, cx - 50 * gs, cy - 50 * gs, gs)
    return picture(size, size, group(lip + face + shine + g, filter="url(#shadow)" if not pressed else None))


def pause_glyph():
    return rect(26, 18, 16, 64, 5, fill="#ffffff") + rect(58, 18, 16, 64, 5, fill="#ffffff")


def back_glyph():
    return path("M62,16 L28,50 L62,84", fill="none", stroke="#ffffff", stroke_width=16, stroke_linecap="round",
                stroke_linejoin="round")


def forward_glyph():
    return path("M38,16 L72,50 L38,84", fill="none", stroke="#ffffff", stroke_width=16, stroke_linecap="round",
                stroke_linejoin="round")


def close_glyph():
    return icons.chalk_x("#ffffff", 17)


draws("mute")(lambda: round_button(84, icons.speaker(True), SKY, SKY_DARK))
draws("mute_on")(lambda: round_button(84, icons.speaker(False), "#9aa6b4", "#5d6877"))
draws("facebook")(lambda: round_button(84, icons.share(), "#4f7fd9", "#2f57a8"))
draws("close")(lambda: round_button(64, close_glyph(), RED, RED_DARK, glyph_scale=0.5))
draws("arrow_left")(lambda: round_button(76, back_glyph(), GOLD, GOLD_DARK, glyph_scale=0.45))
draws("arrow_right")(lambda: round_button(76, forward_glyph(), GOLD, GOLD_DARK, glyph_scale=0.45))
for _pressed, _suffix in ((False, ""), (True, "_pressed")):
    draws("btn_pause" + _suffix)(lambda p=_pressed: round_button(80, pause_glyph(), SKY, SKY_DARK, p, 0.42))
    draws("btn_back" + _suffix)(lambda p=_pressed: round_button(80, back_glyph(), GOLD, GOLD_DARK, p, 0.42))


# ---------------------------------------------------------------- text buttons

BUTTON_COLOURS = {
    "green": ("#79d65f", GREEN_DARK, "#2d6f22"),
    "gold": ("#ffd25c", GOLD_DARK, "#b46f05"),
    "red": (RED_LIGHT, RED, RED_DARK),
    "blue": ("#7cc6f5", SKY_DARK, "#1f5f96"),
    "navy": ("#5a6f96", NAVY, "#18233a"),
}


def text_button(label, colour, w=260, h=88, pressed=False, glyph=None):
    top, bottom, lip_colour = BUTTON_COLOURS[colour]
    fx, fw, fh = 6, w - 12, h - 20
    fy = 6 + (6 if pressed else 0)
    r = fh / 2
    lip = "" if pressed else rect(fx, 12, fw, fh, r, fill=lip_colour)
    face = rect(fx, fy, fw, fh, r, fill=lg([(0, top), (1, bottom)]) if not pressed else bottom, stroke="#ffffff",
                stroke_width=3.5)
    shine = rect(fx + 14, fy + 5, fw - 28, fh * 0.36, fh * 0.18, fill="#ffffff", opacity=0.3 if not pressed else 0.12)
    size = fh * 0.7
    tx = w / 2
    g = ""
    if glyph is not None:
        gs = fh * 0.62 / 100
        tx = w / 2 + fh * 0.36
        g = place(glyph, tx - len(label) * size * 0.21 - fh * 0.72 - 4, fy + fh * 0.19, gs)
    size = min(size, (fw - (fh if glyph is not None else 0) - 30) / (len(label) * 0.42))
    label_shadow = text(tx, fy + fh / 2 + size * 0.36 + 3, label, size, fill=lip_colour, weight="bold", opacity=0.7)
    label_face = text(tx, fy + fh / 2 + size * 0.36, label, size, fill="#ffffff", weight="bold", stroke=lip_colour,
                      stroke_width=3.5, stroke_linejoin="round", paint_order="stroke")
    return picture(w, h, group(lip + face + shine + g + label_shadow + label_face,
                               filter="url(#shadow)" if not pressed else None))


TEXT_BUTTONS = {
    "btn_confirm": ("CONFIRM", "green", 240),
    "btn_resume": ("RESUME", "green", 260),
    "btn_new_game": ("NEW GAME", "gold", 260),
    "btn_continue": ("CONTINUE", "green", 260),
    "btn_menu": ("MAIN MENU", "blue", 260),
    "btn_next": ("NEXT LEVEL", "green", 260),
    "btn_redo": ("PLAY AGAIN", "gold", 260),
    "btn_play": ("PLAY", "green", 300),
    "btn_solo": ("SOLO", "gold", 280),
    "btn_versus": ("VERSUS", "red", 280),
    "btn_leaderboards": ("LEADERBOARDS", "blue", 300),
    "btn_achievements": ("ACHIEVEMENTS", "navy", 300),
    "btn_start": ("START", "green", 260),
}
for _name, (_label, _colour, _w) in TEXT_BUTTONS.items():
    draws(_name)(lambda l=_label, c=_colour, w=_w: text_button(l, c, w))
    draws(_name + "_pressed")(lambda l=_label, c=_colour, w=_w: text_button(l, c, w, pressed=True))



def muted_button(label, w=260, h=88):
    """The face of a choice not taken: flat paper grey, pressed in, dark grey lettering."""
    fx, fw, fh = 6, w - 12, h - 20
    fy = 12
    r = fh / 2
    face = rect(fx, fy, fw, fh, r, fill=lg([(0, "#eeebe3"), (1, "#d9d5ca")]), stroke="#b9b4a7", stroke_width=3)
    inset = rect(fx + 3, fy + 3, fw - 6, fh * 0.3, r * 0.6, fill="#c8c3b6", opacity=0.35)
    size = min(fh * 0.7, (fw - 30) / (len(label) * 0.42))
    label_face = text(w / 2, fy + fh / 2 + size * 0.36, label, size, fill="#5b574f", weight="bold")
    return picture(w, h, face + inset + label_face)


# The mode buttons' unchosen faces (the chosen one is the glossy button itself).
draws("btn_solo_off")(lambda: muted_button("SOLO", 280))
draws("btn_versus_off")(lambda: muted_button("VERSUS", 280))


@draws("mark_chosen")
def mark_chosen():
    # A white sticker disc with a green tick: reads on the chalkboard and on either button.
    disc = circle(30, 29, 24, fill=PAPER, stroke=GREEN_DARK, stroke_width=3)
    tick = place(icons.check_mark(GREEN_DARK, 16), 11, 10, 0.38)
    return picture(60, 62, group(disc + tick, filter="url(#sticker)"))


# Faces for buttons whose caption the game writes itself (the panels' buttons): darker than the
# lettered ones in the middle, where the white caption sits, so it reads at 4.5:1.
PLAIN_BUTTON_COLOURS = {
    "green": ("#338530", "#2a6f22", "#1e521a"),
    "blue": ("#24609c", "#1c5589", "#153f66"),
    "red": ("#c23a31", "#a8261f", "#7d1a15"),
}


def plain_button(colour, w=260, h=88):
    top, bottom, lip_colour = PLAIN_BUTTON_COLOURS[colour]
    fx, fw, fh = 6, w - 12, h - 20
    fy = 6
    r = fh / 2
    lip = rect(fx, 12, fw, fh, r, fill=lip_colour)
    face = rect(fx, fy, fw, fh, r, fill=lg([(0, top), (1, bottom)]), stroke="#ffffff", stroke_width=3.5)
    # The shine keeps to the top edge, above the caption.
    shine = rect(fx + 18, fy + 4, fw - 36, fh * 0.16, fh * 0.08, fill="#ffffff", opacity=0.25)
    return picture(w, h, group(lip + face + shine, filter="url(#shadow)"))


for _colour in PLAIN_BUTTON_COLOURS:
    draws("btn_plain_" + _colour)(lambda c=_colour: plain_button(c))


def paper_card(w, h, header, tape=True):
    """A sheet of paper with a red header band and a strip of tape, for the panels over a screen.
    The sheet lies 12 points in from the left and right, 20 from the top and 24 from the bottom."""
    r = 22
    sheet = rect(0, 0, w, h, r, fill=PAPER, stroke="#e0d8c4", stroke_width=2)
    # A deeper red than the report card's band: the white title on it reads at 5:1.
    band_red = "#c8332b"
    band = rect(0, 0, w, header, r, fill=band_red) + rect(0, header / 2, w, header / 2, 0, fill=band_red)
    band += rect(0, header - 4, w, 4, 0, fill=RED_DARK, opacity=0.5)
    # Tape over the far corner, clear of the title.
    tape = rect(w - 122, -2, 96, 26, 3, fill="#fff3a8", opacity=0.85, transform=f"rotate(35 {w - 74} 11)") if tape else ""
    return picture(w + 24, h + 44, group(place(sheet + band + tape, 12, 20), filter="url(#softShadow)"))


# The versus dashboard's card (4:5) and the definition panel's (taller, for a few senses).
draws("card_wide")(lambda: paper_card(600, 480, 72))
draws("card_tall")(lambda: paper_card(600, 660, 86))
# The games service's lists (achievements, a leaderboard's scores).
# (no tape: the close button has that corner)
draws("card_list")(lambda: paper_card(600, 1000, 85, tape=False))


draws("sign_in")(lambda: text_button("SIGN IN", "green", 250, glyph=icons.controller()))
draws("sign_out")(lambda: text_button("SIGN OUT", "red", 250, glyph=icons.controller()))


# ---------------------------------------------------------------- tiles, badges and strikes


@draws("tile")
def tile():
    # Near-white so that the colour the game sets on a tile shows as that colour.
    face = rect(5, 3, 86, 84, 15, fill=lg([(0, "#ffffff"), (1, "#f1f2f4")]))
    lip = rect(5, 8, 86, 84, 15, fill="#c9ccd2")
    rim = rect(10, 7, 76, 74, 11, fill="none", stroke="#e2e4e8", stroke_width=2)
    shine = rect(12, 6, 72, 24, 10, fill="#ffffff", opacity=0.9)
    return picture(96, 98, group(lip + face + shine + rim, filter="url(#shadow)"))


def badge(size, fill_top, fill_bottom, ring, inner_ring=None, shine=True):
    r = size / 2 - 4
    c = size / 2
    body = circle(c, c - 1, r, fill=lg([(0, fill_top), (1, fill_bottom)]), stroke=ring, stroke_width=3)
    if inner_ring:
        body += circle(c, c - 1, r - 4.5, fill="none", stroke=inner_ring, stroke_width=1.5, opacity=0.8)
    if shine:
        body += ellipse(c, c - r * 0.5, r * 0.6, r * 0.28, fill="#ffffff", opacity=0.35)
    return picture(size, size, group(body, filter="url(#shadow)"))


draws("edge")(lambda: badge(46, "#ff8a7a", RED_DARK, "#ffffff", GOLD))
# The count of a power-up on its tile's corner: white number on navy, no shine under the digits.
draws("count_badge")(lambda: badge(44, "#34466a", NAVY, "#ffffff", shine=False))
draws("edge_b")(lambda: badge(38, "#ffffff", "#e6e9ee", NAVY))


def tile_mark(body, scale=0.2):
    """A corner mark on a tile: an icon of icons.py on a paper disc with an ink rim."""
    disc = circle(17, 16, 14, fill=PAPER, stroke=INK, stroke_width=2.5)
    return picture(34, 34, group(disc + place(body, 17 - 50 * scale, 16 - 50 * scale, scale), filter="url(#shadow)"))


# The required word's tiles carry a gold star, the tutor's letters its mortarboard.
draws("mark_star")(lambda: tile_mark(icons.star(), 0.21))
draws("mark_tutor")(lambda: tile_mark(icons.cap(), 0.2))


@draws("strike_empty")
def strike_empty():
    ring = circle(30, 30, 22, fill="#000000", fill_opacity=0.22, stroke="#ffffff", stroke_opacity=0.75, stroke_width=3.5,
                  stroke_dasharray="8.6 3", stroke_linecap="round")
    return picture(60, 60, ring)


@draws("strike_full")
def strike_full():
    disc = circle(50, 50, 40, fill=PAPER)
    x = place(icons.chalk_x(RED, 15), 18, 18, 0.64)
    return picture(60, 60, group(place(disc + x, 0, 0, 0.6), filter="url(#shadow)"))


@draws("strike")
def strike():
    return picture(64, 64, group(place(icons.chalk_x(RED, 17), 2, 2, 0.6), filter="url(#sticker)"))


@draws("big_x")
def big_x():
    thick = icons.chalk_x(RED_DARK, 22)
    face = icons.chalk_x(RED, 17)
    hi = path("M24,22 C40,36 52,50 60,58", fill="none", stroke="#ff9b8f", stroke_width=4, stroke_linecap="round",
              opacity=0.8)
    body = place(group(place(thick, 0, 2) + face + hi, filter="url(#sticker)"), 0, 0, 4.6)
    return picture(460, 460, body)


def ribbon(w, h, label, size, colour=RED, dark=RED_DARK, light=RED_LIGHT):
    """A banner with notched tails folded behind it."""
    by0, by1 = 2, h * 0.74
    ty0, ty1 = h * 0.26, h - 2
    mid = (ty0 + ty1) / 2
    tails = (path(f"M0,{ty0} L{w * 0.16},{ty0} L{w * 0.16},{ty1} L0,{ty1} L{w * 0.045},{mid} Z", fill=dark)
             + path(f"M{w},{ty0} L{w * 0.84},{ty0} L{w * 0.84},{ty1} L{w},{ty1} L{w * 0.955},{mid} Z", fill=dark))
    folds = (path(f"M{w * 0.08},{by1} L{w * 0.16},{by1} L{w * 0.16},{ty1} Z", fill="#000000", opacity=0.35)
             + path(f"M{w * 0.92},{by1} L{w * 0.84},{by1} L{w * 0.84},{ty1} Z", fill="#000000", opacity=0.35))
    band = rect(w * 0.08, by0, w * 0.84, by1 - by0, 10, fill=lg([(0, light), (0.45, colour), (1, dark)]),
                stroke="#ffffff", stroke_width=3)
    stitch = rect(w * 0.08 + 8, by0 + 7, w * 0.84 - 16, by1 - by0 - 14, 6, fill="none", stroke="#ffffff",
                  stroke_width=1.5, stroke_dasharray="6 4", opacity=0.55)
    lab = ""
    if label:
        size = min(size, w * 0.84 * 0.86 / (len(label) * 0.4))
        ty = (by0 + by1) / 2 + size * 0.36
        lab = text(w / 2, ty, label, size, fill="#ffffff", weight="bold", stroke=dark, stroke_width=4,
                   stroke_linejoin="round", paint_order="stroke")
    return group(tails + folds + band + stitch + lab, filter="url(#shadow)")


for _name, _label in (("x_used", "ALREADY USED!"), ("x_invalid", "NOT A WORD!"), ("x_required", "REQUIRED WORD MISSED!"),
                      ("x_two", "TOO SHORT!")):
    draws(_name)(lambda l=_label: picture(540, 118, place(ribbon(520, 108, l, 56), 10, 2)))

draws("banner_letter")(lambda: picture(720, 170, place(ribbon(700, 160, "", 0, SKY, SKY_DARK, "#8fd3ff"), 10, 2)))


# ---------------------------------------------------------------- check box


def check_box(face, border, mark=None, pressed=False):
    y = 3 if pressed else 0
    body = rect(6, 5 + y, 40, 40, 9, fill=face, stroke=border, stroke_width=3)
    body += rect(10, 8 + y, 32, 12, 6, fill="#ffffff", opacity=0.45)
    if mark:
        body = place(icons.check_mark(mark, 15), 4, 0, 0.48)
    return picture(52, 52, group(body, filter="url(#shadow)" if not mark else None))


draws("check_box_normal")(lambda: check_box(PAPER, "#8a93a0"))
draws("check_box_normal_press")(lambda: check_box("#dde2e8", "#5f6976", pressed=True))
draws("check_box_normal_disable")(lambda: check_box("#d5d7da", "#b2b6bc"))
draws("check_box_active")(lambda: check_box(None, None, GREEN_DARK))
draws("check_box_active_disable")(lambda: check_box(None, None, "#9aa0a8"))


# ---------------------------------------------------------------- combination lock

LOCK = 300


@draws("circle_lock2")
def circle_lock():
    # The fixed ring; its middle is open so that the turning wheel underneath shows.
    c = LOCK / 2
    ring = circle(c, c, c - 12, fill="none", stroke=lg([(0, "#f4f7fa"), (0.5, STEEL), (1, STEEL_DARK)]),
                  stroke_width=22)
    inner = circle(c, c, c - 23, fill="none", stroke="#5d6877", stroke_width=2)
    outer = circle(c, c, c - 1.5, fill="none", stroke="#5d6877", stroke_width=2)
    bolts = "".join(circle(c + (c - 12) * math.cos(math.radians(a)), c + (c - 12) * math.sin(math.radians(a)), 3.5,
                           fill="#9aa6b4", stroke="#5d6877", stroke_width=1) for a in range(45, 360, 90))
    pointer = path(f"M{c - 13},2 L{c + 13},2 L{c},28 Z", fill=RED, stroke="#ffffff", stroke_width=2.5,
                   stroke_linejoin="round")
    return picture(LOCK, LOCK, group(ring + inner + outer + bolts, filter="url(#shadow)") + pointer)


# What the dial offers, clockwise from the top of the wheel. The control turns the wheel 45 degrees
# clockwise per unit of its value (0 to 8), and the game reads value 1 as shuffle, 2 hint, 3 bus,
# 4 hall pass, 5 bell, 6 tutor, 7 eraser and 0 as nothing: the segment under the pointer at value
# v is the one drawn at 360 - 45 v degrees.
WHEEL_SEGMENTS = [
    (None, NAVY), (icons.eraser, "#9b6fd6"), (icons.cap, SKY), (icons.bell, GREEN), (icons.book, RED),
    (icons.bus, GOLD), (icons.bulb, "#ff9a3c"), (icons.shuffle, "#f06aa8"),
]


@draws("segment_wheel2")
def segment_wheel():
    c = LOCK / 2
    r = c - 20
    n = len(WHEEL_SEGMENTS)
    segs = ""
    marks = ""
    for i, (fn, col) in enumerate(WHEEL_SEGMENTS):
        centre = i * 360 / n
        a0 = math.radians(centre - 90 - 180 / n)
        a1 = math.radians(centre - 90 + 180 / n)
        x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
        segs += path(f"M{fmt(c)},{fmt(c)} L{fmt(x0)},{fmt(y0)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x1)},{fmt(y1)} Z",
                     fill=col, stroke=NAVY, stroke_width=3, stroke_linejoin="round")
        # Drawn pointing outwards, so that each reads upright when it turns to the pointer.
        if fn is None:
            mark = text(0, 8, "CLOSE", 22, fill="#ffffff", weight="bold")
        else:
            box_w, box_h = (200, 110) if fn is icons.bus else (100, 100)
            s = 40 / box_w
            mark = group(place(fn(), -box_w * s / 2, -box_h * s / 2, s), filter="url(#sticker)")
        marks += group(place(mark, c, c - r * 0.66), transform=f"rotate({fmt(centre)} {fmt(c)} {fmt(c)})")
    face = circle(c, c, r, fill=NAVY)
    shade = circle(c, c, r, fill=rg([(0, "#ffffff"), (0.6, "#ffffff"), (1, "#000000")]), opacity=0.18)
    ticks = "".join(line(c + (r - 10) * math.cos(math.radians(a)), c + (r - 10) * math.sin(math.radians(a)),
                         c + (r - 3) * math.cos(math.radians(a)), c + (r - 3) * math.sin(math.radians(a)),
                         stroke="#ffffff", stroke_width=1.5, opacity=0.7)
                    for a in range(0, 360, 9))
    hub = circle(c, c, r * 0.3, fill=NAVY, stroke="#ffffff", stroke_width=2, opacity=0.9)
    return picture(LOCK, LOCK, face + segs + shade + ticks + hub + marks)


@draws("centerButton2")
def center_button():
    s = 96
    c = s / 2
    lip = circle(c, c + 4, c - 8, fill=RED_DARK)
    # Deep enough for the white "use" on it to read at 4.5:1; the shine stays above the word.
    face = circle(c, c, c - 8, fill=rg([(0, "#d2372f"), (0.7, "#b82a23"), (1, RED_DARK)], cx=0.45, cy=0.35, r=0.7),
                  stroke=lg([(0, "#ffffff"), (1, STEEL_DARK)]), stroke_width=5)
    shine = ellipse(c, c - 24, 20, 7, fill="#ffffff", opacity=0.35)
    return picture(s, s, group(lip + face + shine, filter="url(#shadow)"))


@draws("blank")
def blank():
    # Track and progress of the dial: nothing to draw, but the size gives the control its touch area.
    return picture(LOCK, LOCK, "")


# ---------------------------------------------------------------- panels


def board_panel(w, h, frame=14, r=22, light=BOARD_LIGHT):
    frame_body = rect(0, 0, w, h, r, fill=lg([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)]))
    grain = "".join(path(f"M{frame * 0.3},{y} C{w * 0.3},{y - 3} {w * 0.6},{y + 3} {w - frame * 0.3},{y}", fill="none",
                         stroke=WOOD_DARK, stroke_width=1, opacity=0.35) for y in (frame * 0.35, frame * 0.7, h - frame * 0.5))
    board = rect(frame, frame, w - 2 * frame, h - 2 * frame, r - frame / 2,
                 fill=rg([(0, light), (0.7, BOARD), (1, BOARD_DARK)], cx=0.5, cy=0.4, r=0.8))
    dust = group(rect(frame, frame, w - 2 * frame, h - 2 * frame, r - frame / 2, fill="#ffffff", opacity=0.05),
                 filter="url(#grain)")
    inner = rect(frame, frame, w - 2 * frame, h - 2 * frame, r - frame / 2, fill="none", stroke="#123424",
                 stroke_width=2.5, opacity=0.7)
    return frame_body + grain + board + dust + inner


# Dialogs carry white and pale gold text: their board stays dark enough behind it (4.5:1 and more)
# even at its lightest, in the middle.
DIALOG_BOARD = "#336f52"


@draws("dialog2")
def dialog():
    w, h = 600, 420
    smudge = ellipse(w * 0.3, h * 0.35, 110, 40, fill="#ffffff", opacity=0.03, filter="url(#blur8)")
    return picture(w + 20, h + 24, group(place(board_panel(w, h, light=DIALOG_BOARD) + smudge, 10, 6),
                                         filter="url(#softShadow)"))


@draws("help_box")
def help_box():
    w, h = 560, 380
    return picture(w + 20, h + 24, group(place(board_panel(w, h, light=DIALOG_BOARD), 10, 6), filter="url(#softShadow)"))


def paper(w, h, r=14, lines=True, margin=True, holes=False, fill=PAPER, header=None):
    body = rect(0, 0, w, h, r, fill=fill, stroke="#e0d8c4", stroke_width=2)
    if lines:
        top = 70 if header else 40
        body += "".join(line(16, y, w - 16, y, stroke="#b8d6ef", stroke_width=1.5) for y in range(top, h - 12, 34))
    if margin:
        body += line(54, 8, 54, h - 8, stroke="#f2a3a0", stroke_width=2)
    if holes:
        body += "".join(circle(26, y, 8, fill="#d7d0bd") for y in (h * 0.2, h * 0.5, h * 0.8))
    if header:
        body += rect(0, 0, w, 52, r, fill=header) + rect(0, 30, w, 22, 0, fill=header)
    return body


def used_words_box(k=1.0):
    # k stretches the page's height and its rows alike (not the type or the rings), so the word
    # labels, placed at fractions of the picture, stay on their rows in the tall variant too.
    w, h = 600, 330 * k
    page = rect(0, 0, w, h, 14, fill=PAPER, stroke="#e0d8c4", stroke_width=2)
    page += "".join(line(16, 70 * k + 34 * k * i, w - 16, 70 * k + 34 * k * i, stroke="#b8d6ef", stroke_width=1.5)
                    for i in range(int((h - 12 * k - 70 * k) / (34 * k)) + 1))
    page += rect(0, 0, w, 52 * k, 14, fill=SKY) + rect(0, 30 * k, w, 22 * k, 0, fill=SKY)
    rings = "".join(group(rect(x - 5, -10, 10, 26, 5, fill=lg([(0, "#f4f7fa"), (1, STEEL_DARK)], x2=1, y2=0)))
                    for x in range(40, w - 20, 58))
    title = text(w / 2, 41 * k - 3 * (k - 1), "USED WORDS", 34, fill="#ffffff", weight="bold")
    return picture(w + 20, 364 * k, group(place(page + rings + title, 10, 14 * k), filter="url(#softShadow)"))


draws("used_words_box")(lambda: used_words_box())
# Taller screens' notepads (16:9, and 2:1 and taller), so the board's room goes to the words.
draws("used_words_box_tall")(lambda: used_words_box(1.35))
draws("used_words_box_xtall")(lambda: used_words_box(1.7))


@draws("letter_box")
def letter_box():
    w, h = 720, 128
    tray = rect(2, 2, w - 4, h - 4, 22, fill="#000000", fill_opacity=0.25, stroke="#ffffff", stroke_opacity=0.5,
                stroke_width=3)
    base = line(40, h - 18, w - 40, h - 18, stroke="#ffffff", stroke_width=3, stroke_linecap="round",
                stroke_dasharray="14 10", opacity=0.4)
    return picture(w, h, tray + base)


@draws("bottom_grid")
def bottom_grid():
    w, h = 720, 250
    tray = rect(0, 0, w, h, 26, fill=lg([(0, WOOD_LIGHT), (1, WOOD_DARK)]))
    felt = rect(12, 12, w - 24, h - 24, 18, fill=lg([(0, "#24573f"), (1, "#1a4431")]))
    felt_grain = group(rect(12, 12, w - 24, h - 24, 18, fill="#ffffff"), filter="url(#grain)")
    rim = rect(12, 12, w - 24, h - 24, 18, fill="none", stroke="#0f2d20", stroke_width=3)
    shine = rect(16, 2, w - 32, 8, 4, fill="#ffffff", opacity=0.25)
    return picture(w + 20, h + 24, group(place(tray + felt + felt_grain + rim + shine, 10, 6), filter="url(#softShadow)"))


@draws("top_rectangle")
def top_rectangle():
    # Three slots, each with a caption row and a value row: player, level and clock, opponent (or,
    # in solo play, the stars and apples).
    w, h = 768, 136
    plank = path(f"M0,0 L{w},0 L{w},{h - 24} C{w},{h - 10} {w - 14},{h} {w - 28},{h} L28,{h} C14,{h} 0,{h - 10} 0,{h - 24} Z",
                 fill=lg([(0, WOOD_LIGHT), (0.55, WOOD), (1, WOOD_DARK)]))
    grain = "".join(path(f"M0,{y} C{w * 0.25},{y - 5} {w * 0.55},{y + 6} {w},{y - 2}", fill="none", stroke=WOOD_DARK,
                         stroke_width=1.4, opacity=0.3) for y in (22, 52, 82, 108))
    knots = ellipse(140, 64, 14, 6, fill=WOOD_DARK, opacity=0.35) + ellipse(610, 38, 10, 4, fill=WOOD_DARK, opacity=0.3)
    shine = rect(0, 0, w, 6, 0, fill="#ffffff", opacity=0.25)
    slots = "".join(rect(x, 12, 232, 100, 18, fill="#000000", opacity=0.55) + rect(x, 12, 232, 100, 18, fill="none",
                    stroke="#000000", stroke_opacity=0.25, stroke_width=2) for x in (16, 268, 520))
    return picture(w, h + 12, group(plank + grain + knots + shine + slots, filter="url(#shadow)"))


@draws("html_bar")
def html_bar():
    w, h = 768, 84
    bar = rect(0, 0, w, h, 0, fill=lg([(0, BOARD_LIGHT), (1, BOARD_DARK)]))
    edge = rect(0, h - 10, w, 10, 0, fill=lg([(0, WOOD), (1, WOOD_DARK)]))
    return picture(w, h + 8, group(bar + edge, filter="url(#shadow)"))


@draws("counter")
def counter():
    w, h = 170, 64
    pill = rect(4, 4, w - 8, h - 12, (h - 12) / 2, fill="#000000", fill_opacity=0.35, stroke="#ffffff", stroke_width=3)
    return picture(w, h, group(pill, filter="url(#shadow)"))


@draws("tag")
def tag():
    w, h = 130, 74
    shape = path(f"M30,6 L{w - 10},6 C{w - 5},6 {w - 4},8 {w - 4},14 L{w - 4},{h - 18} C{w - 4},{h - 12} {w - 6},{h - 10} {w - 10},{h - 10} "
                 f"L30,{h - 10} L6,{(h - 4) / 2} Z", fill=lg([(0, "#fff7d6"), (1, GOLD_LIGHT)]), stroke=GOLD_DARK,
                 stroke_width=2.5, stroke_linejoin="round")
    hole = circle(24, (h - 4) / 2, 5, fill="#ffffff", stroke=GOLD_DARK, stroke_width=2)
    return picture(w, h, group(shape + hole, filter="url(#shadow)"))


def coin_button(body, ring):
    s = 90
    c = s / 2
    disc = circle(c, c, c - 8, fill=PAPER, stroke=ring, stroke_width=6)
    return picture(s, s, group(disc + place(body, c - 26, c - 27, 0.52), filter="url(#shadow)"))


draws("use_stars")(lambda: coin_button(icons.star(), GOLD_DARK))
draws("use_apples")(lambda: coin_button(icons.apple(), RED))


@draws("progress1")
def progress1():
    return progress(0)


draws("progress2")(lambda: progress(1))
draws("progress3")(lambda: progress(2))


def progress(active):
    w, h = 130, 40
    dots = ""
    for i in range(3):
        on = i == active
        dots += circle(25 + i * 40, h / 2, 12 if on else 9, fill=GOLD if on else "#ffffff", opacity=1 if on else 0.6,
                       stroke=GOLD_DARK if on else None, stroke_width=2 if on else None)
    return picture(w, h, group(dots, filter="url(#shadow)"))


@draws("locker")
def locker_panel():
    w, h = 600, 860
    door = rect(0, 0, w, h, 26, fill=lg([(0, "#5b9be0"), (0.5, LOCKER), (1, LOCKER_DARK)], x2=1, y2=0.15),
                stroke="#1f4a7d", stroke_width=4)
    bevel = rect(16, 16, w - 32, h - 32, 18, fill="none", stroke="#ffffff", stroke_width=2, opacity=0.25)
    vents = "".join(rect(150, 34 + i * 16, 300, 8, 4, fill="#1f4a7d") for i in range(4))
    note = group(rect(40, 110, w - 80, 230, 10, fill=PAPER, transform=f"rotate(-1 {w / 2} 225)")
                 + rect(w / 2 - 50, 98, 100, 26, 4, fill="#fff6b0", opacity=0.85, transform=f"rotate(3 {w / 2} 110)"),
                 filter="url(#shadow)")
    plate = (circle(w / 2, 614, 176, fill=lg([(0, "#25568e"), (1, "#3a76b8")]), stroke="#1f4a7d", stroke_width=4)
             + circle(w / 2, 614, 168, fill="none", stroke="#ffffff", stroke_width=1.5, opacity=0.25))
    shine = rect(26, 24, 20, h - 48, 10, fill="#ffffff", opacity=0.12)
    return picture(w + 24, h + 28, group(place(door + shine + bevel + vents + note + plate, 12, 8),
                                         filter="url(#softShadow)"))


@full_screen("resume_bg")
def resume_bg(h):
    w = 768
    veil = rect(0, 0, w, h, 0, fill=BOARD_DARK, opacity=0.88)
    glow = ellipse(w / 2, h * 0.42, w * 0.55, h * 0.35, fill=BOARD_LIGHT, opacity=0.5, filter="url(#blur8)")
    dust = group(rect(0, 0, w, h, 0, fill="#ffffff"), filter="url(#grain)")
    return picture(w, h, veil + glow + dust)


@draws("report_card")
def report_card():
    w, h = 640, 780
    # The band carries the white column captions: a deep red keeps them at 5:1.
    card = paper(w, h, r=18, lines=True, margin=True, header="#c8332b")
    # The clip holds the far corner, clear of the "Words Missed" caption on the header band.
    clip = path("M580,-20 L580,60 C580,74 610,74 610,60 L610,-6 C610,-14 598,-14 598,-6 L598,50", fill="none",
                stroke=lg([(0, "#f4f7fa"), (1, STEEL_DARK)], x2=1, y2=0), stroke_width=6, stroke_linecap="round")
    stickers = group(place(icons.apple(), w - 110, h - 120, 0.8) + place(icons.star(), 30, h - 110, 0.7),
                     filter="url(#sticker)")
    return picture(w + 24, h + 44, group(place(card + stickers + clip, 12, 20), filter="url(#softShadow)"))


# ---------------------------------------------------------------- backgrounds


def chalk_doodles(w, h, seed):
    rnd = random.Random(seed)
    out = ""
    items = []
    for _ in range(10):
        kind = rnd.choice(["star", "abc", "apple", "sum", "swirl"])
        items.append((kind, rnd.uniform(40, w - 120), rnd.uniform(60, h - 100), rnd.uniform(-20, 20)))
    for kind, x, y, rot in items:
        if kind == "star":
            g = path(star_points(0, 0, 26, 11), fill="none", stroke="#ffffff", stroke_width=3, stroke_linejoin="round")
        elif kind == "abc":
            g = text(0, 0, rnd.choice(["ABC", "XYZ", "A+", "QU", "CAT"]), 54, fill="#ffffff", font=HAND_FONT,
                     weight="bold")
        elif kind == "apple":
            g = place(path("M50,30 C38,17 10,20 11,52 C12,80 33,97 50,88 C67,97 88,80 89,52 C90,20 62,17 50,30 Z "
                           "M50,30 C50,22 53,14 58,9", fill="none", stroke="#ffffff", stroke_width=5), -25, -25, 0.5)
        elif kind == "sum":
            g = text(0, 0, rnd.choice(["2+2=4", "7x3", "a=b", "1 2 3"]), 40, fill="#ffffff", font=HAND_FONT,
                     weight="bold")
        else:
            g = path("M0,0 C20,-30 50,30 70,0 C90,-30 110,20 130,-5", fill="none", stroke="#ffffff", stroke_width=3,
                     stroke_linecap="round")
        out += place(g, x, y, 1, rot)
    return group(out, opacity=0.09, filter="url(#chalk)")


def chalkboard(w, h, frame=26, seed=1):
    body = board_panel(w, h, frame=frame, r=0)
    smudges = "".join(ellipse(x, y, rx, ry, fill="#ffffff", opacity=0.045, filter="url(#blur8)")
                      for x, y, rx, ry in ((w * 0.25, h * 0.3, 200, 60), (w * 0.7, h * 0.55, 240, 80),
                                           (w * 0.4, h * 0.8, 180, 50)))
    return body + smudges + chalk_doodles(w, h, seed)


# The tallest phones (20:9) get a board of their own shape, so that covering the screen crops only
# its top, under the header, and never its side rails.
TALL_H = 768 * 2.23


@full_screen("bg_game")
def bg_game(h):
    w = 768
    tray = (rect(0, h - 34, w, 34, 0, fill=lg([(0, WOOD_LIGHT), (1, WOOD_DARK)]))
            + rect(0, h - 34, w, 5, 0, fill="#ffffff", opacity=0.25)
            + rect(120, h - 44, 70, 12, 6, fill="#ffffff") + rect(212, h - 42, 44, 11, 5, fill="#ffe9a3")
            + rect(610, h - 43, 56, 12, 6, fill="#ffc0cb"))
    return picture(w, h, chalkboard(w, h, seed=4) + tray)


draws("bg_game_tall", shared=True)(lambda: bg_game(TALL_H))


@full_screen("bg_menu")
def bg_menu(h):
    w = 768
    sky = rect(0, 0, w, h, 0, fill=lg([(0, "#9fdcff"), (0.6, "#dff3ff"), (1, "#fff8e6")]))
    rays = "".join(path(f"M{w / 2},{h * 0.28} L{w / 2 + 1400 * math.cos(math.radians(a))},{h * 0.28 + 1400 * math.sin(math.radians(a))} "
                        f"L{w / 2 + 1400 * math.cos(math.radians(a + 9))},{h * 0.28 + 1400 * math.sin(math.radians(a + 9))} Z",
                        fill="#ffffff", opacity=0.22) for a in range(0, 360, 18))
    sun = circle(w / 2, h * 0.28, 170, fill=rg([(0, "#ffffff", 0.95), (0.45, "#fffbe6", 0.8), (1, "#fffbe6", 0)]))
    hills = (path(f"M0,{h * 0.78} C{w * 0.25},{h * 0.7} {w * 0.5},{h * 0.76} {w * 0.7},{h * 0.72} C{w * 0.85},{h * 0.69} {w},{h * 0.72} {w},{h * 0.72} L{w},{h} L0,{h} Z",
                  fill=lg([(0, "#8edb6a"), (1, GREEN_DARK)]))
             + path(f"M0,{h * 0.86} C{w * 0.3},{h * 0.8} {w * 0.6},{h * 0.9} {w},{h * 0.82} L{w},{h} L0,{h} Z",
                    fill=lg([(0, "#6cc04f"), (1, "#2f7a22")])))
    # The school is a picture of its own (schoolhouse), placed by the menu beside its buttons.
    clouds = "".join(cloud(x, y, s) for x, y, s in ((120, 120, 1.0), (620, 90, 0.8), (520, 260, 0.6), (90, 420, 0.7)))
    scatter = ""
    # Along the sides, clear of the menu buttons in the middle.
    for x, y, s, rot, fn in ((40, 300, 0.42, -12, icons.star), (660, 330, 0.4, 10, icons.apple),
                             (96, 470, 0.36, 8, icons.apple), (640, 520, 0.38, -8, icons.star),
                             (30, 610, 0.3, 15, icons.star), (700, 640, 0.3, -15, icons.apple)):
        scatter += group(place(fn(), x, y * h / 1024, s, rot), filter="url(#sticker)")
    return picture(w, h, sky + rays + sun + clouds + hills + scatter)


def cloud(x, y, s):
    c = (ellipse(0, 0, 70, 30) + ellipse(-40, 8, 40, 22) + ellipse(40, 10, 46, 22) + ellipse(-5, -20, 40, 28))
    return place(group(c, fill="#ffffff", opacity=0.9), x, y, s)


def schoolhouse(x, y, scale=0.9):
    body = rect(-90, -90, 180, 110, 6, fill=lg([(0, "#f06a5e"), (1, RED_DARK)]))
    roof = path("M-104,-86 L0,-150 L104,-86 Z", fill=NAVY, stroke="#1c2740", stroke_width=3, stroke_linejoin="round")
    tower = rect(-22, -190, 44, 50, 4, fill=PAPER) + path("M-30,-188 L0,-214 L30,-188 Z", fill=NAVY)
    bell_ = place(icons.bell(), -12, -186, 0.24)
    door = rect(-20, -30, 40, 50, 20, fill=WOOD_DARK) + rect(-20, -12, 40, 32, 0, fill=WOOD_DARK)
    windows = "".join(rect(wx, -70, 34, 30, 4, fill="#bfe6ff", stroke=PAPER, stroke_width=4) for wx in (-76, 42))
    clock_ = place(icons.clock(), -14, -134, 0.28)
    return place(group(body + roof + tower + bell_ + door + windows + clock_, filter="url(#shadow)"), x, y, scale)


@draws("schoolhouse")
def schoolhouse_picture():
    return picture(216, 244, schoolhouse(108, 218, 1.0))


@full_screen("bg_results")
def bg_results(h):
    w = 768
    base = rect(0, 0, w, h, 0, fill="#fbfaf4")
    grid = "".join(line(x, 0, x, h, stroke="#cfe3f3", stroke_width=1.2) for x in range(0, w + 1, 32))
    grid += "".join(line(0, y, w, y, stroke="#cfe3f3", stroke_width=1.2) for y in range(0, int(h) + 1, 32))
    major = "".join(line(x, 0, x, h, stroke="#a9cbe6", stroke_width=1.6) for x in range(0, w + 1, 160))
    major += "".join(line(0, y, w, y, stroke="#a9cbe6", stroke_width=1.6) for y in range(0, int(h) + 1, 160))
    margin = line(70, 0, 70, h, stroke="#f2a3a0", stroke_width=3)
    tape = "".join(rect(x, y, 130, 34, 3, fill="#fff3a8", opacity=0.75, transform=f"rotate({r} {x + 65} {y + 17})")
                   for x, y, r in ((-20, 20, -35), (w - 110, 20, 35), (-20, h - 60, 35), (w - 110, h - 60, -35)))
    # No stickers of its own: the report card carries the star and the apple, and any in the page's
    # corners would peek out from behind the buttons.
    return picture(w, h, base + grid + major + margin + tape)


@full_screen("bg_trophy")
def bg_trophy(h):
    w = 768
    # The glow stands behind the trophy at the top; the screens' white and gold text sits lower, on
    # the dark blue, and the confetti keeps to the top edge and the sides, off that text.
    centre = h * 0.19
    base = rect(0, 0, w, h, 0, fill=rg([(0, "#3d5a8a"), (1, "#141d33")], cx=0.5, cy=0.25, r=0.8))
    rays = "".join(path(f"M{w / 2},{centre} L{w / 2 + 1400 * math.cos(math.radians(a))},{centre + 1400 * math.sin(math.radians(a))} "
                        f"L{w / 2 + 1400 * math.cos(math.radians(a + 8))},{centre + 1400 * math.sin(math.radians(a + 8))} Z",
                        fill=GOLD, opacity=0.08) for a in range(0, 360, 16))
    glow = circle(w / 2, centre, 170, fill=rg([(0, "#fff3c4", 0.7), (0.5, "#ffe9a3", 0.3), (1, "#ffe9a3", 0)]))
    rnd = random.Random(5)
    confetti = ""
    for _ in range(46):
        # Along the top, or down the sides (inside what a tall phone's crop keeps).
        if rnd.random() < 0.3:
            x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.09)
        else:
            x = rnd.choice([rnd.uniform(w * 0.08, w * 0.14), rnd.uniform(w * 0.86, w * 0.92)])
            y = rnd.uniform(h * 0.09, h * 0.6)
        col = rnd.choice([GOLD, RED, SKY, GREEN, "#ffffff", "#f06aa8"])
        if rnd.random() < 0.4:
            confetti += path(star_points(x, y, rnd.uniform(5, 10), 3), fill=col, opacity=0.85)
        else:
            confetti += rect(x, y, rnd.uniform(6, 12), rnd.uniform(3, 6), 1.5, fill=col, opacity=0.8,
                             transform=f"rotate({rnd.uniform(0, 180):.0f} {x:.0f} {y:.0f})")
    shelf = (rect(0, h * 0.86, w, h * 0.14, 0, fill=lg([(0, WOOD), (1, WOOD_DARK)]))
             + rect(0, h * 0.86, w, 8, 0, fill="#ffffff", opacity=0.25))
    return picture(w, h, base + rays + glow + confetti + shelf)


@draws("logo")
def logo():
    letters = "QUILLORY"
    w, h = 680, 190
    tiles = ""
    colours = [RED, GOLD, GREEN, SKY, RED, GOLD, GREEN, SKY]
    for i, ch in enumerate(letters):
        x = 14 + i * 82
        rot = (-6, 4, -3, 5, -5, 3, -4, 6)[i]
        t = (rect(0, 6, 76, 76, 13, fill=colours[i]) + rect(0, 0, 76, 76, 13, fill=PAPER)
             + rect(6, 4, 64, 22, 9, fill="#ffffff") + text(38, 64, ch, 66, fill=INK, weight="bold"))
        tiles += place(t, x, 44 + (i % 2) * 10, 1, rot)
    quill = path("M600,16 C640,0 672,8 676,14 C650,22 620,52 604,92 L598,90 C600,60 590,36 600,16 Z",
                 fill=PAPER, stroke="#c9c2b0", stroke_width=2)
    return picture(w + 10, h, group(tiles, filter="url(#shadow)") + group(quill, filter="url(#shadow)", opacity=0))


# ---------------------------------------------------------------- avatars

AVATAR_COLOURS = {1: ("#8ee06b", "#4aa336"), 2: ("#7cc6f5", "#2d7fc0"), 3: ("#ff9cc8", "#d9558f"),
                  4: ("#efdcb6", "#bf9f6a"), 5: ("#ffe066", "#e0a80e")}


def creature(n, pose):
    light, dark = AVATAR_COLOURS[n]
    fill = rg([(0, light), (1, dark)], cx=0.4, cy=0.35, r=0.75)
    if pose == "jump":
        body = ellipse(50, 50, 34, 40, fill=fill, stroke=dark, stroke_width=3)
        arms = (path("M18,46 C8,32 8,22 12,14", fill="none", stroke=dark, stroke_width=8, stroke_linecap="round")
                + path("M82,46 C92,32 92,22 88,14", fill="none", stroke=dark, stroke_width=8, stroke_linecap="round"))
        feet = ellipse(34, 94, 10, 6, fill=dark, transform="rotate(-20 34 94)") + ellipse(66, 94, 10, 6, fill=dark,
                                                                                       transform="rotate(20 66 94)")
        eyes = (ellipse(38, 40, 8, 10, fill="#ffffff") + ellipse(62, 40, 8, 10, fill="#ffffff")
                + circle(39, 37, 4.5, fill=INK) + circle(63, 37, 4.5, fill=INK)
                + circle(40.5, 35.5, 1.6, fill="#ffffff") + circle(64.5, 35.5, 1.6, fill="#ffffff"))
        mouth = path("M36,56 C40,74 60,74 64,56 Z", fill="#7a2a2a") + path("M42,66 C46,70 54,70 58,66", fill="#ff8c8c")
        return arms + feet + body + eyes + mouth
    body = path("M50,14 C76,14 86,36 86,60 C86,84 72,98 50,98 C28,98 14,84 14,60 C14,36 24,14 50,14 Z", fill=fill,
                stroke=dark, stroke_width=3)
    feet = ellipse(34, 100, 12, 6, fill=dark) + ellipse(66, 100, 12, 6, fill=dark)
    antenna = path("M50,16 C50,8 56,4 60,4", fill="none", stroke=dark, stroke_width=3.5, stroke_linecap="round") + circle(
        61, 4, 4.5, fill=GOLD)
    cheeks = ellipse(28, 64, 7, 4, fill="#ff7a8a", opacity=0.45) + ellipse(72, 64, 7, 4, fill="#ff7a8a", opacity=0.45)
    if pose == "hurt":
        eyes = (path("M30,40 L44,52 M44,40 L30,52", stroke=INK, stroke_width=4.5, stroke_linecap="round")
                + path("M56,40 L70,52 M70,40 L56,52", stroke=INK, stroke_width=4.5, stroke_linecap="round"))
        mouth = path("M36,74 C40,68 44,68 48,74 C52,80 56,80 60,74 C62,71 64,70 66,72", fill="none", stroke=INK,
                     stroke_width=3.5, stroke_linecap="round")
        stars = "".join(path(star_points(x, y, 6, 2.5), fill=GOLD) for x, y in ((20, 16), (82, 12), (90, 30)))
        tear = path("M76,56 C72,62 72,66 76,66 C80,66 80,62 76,56 Z", fill=SKY)
        return group(antenna + feet + body + eyes + mouth + cheeks + tear, transform="rotate(-8 50 60)") + stars
    eyes = (ellipse(38, 46, 8, 10, fill="#ffffff") + ellipse(62, 46, 8, 10, fill="#ffffff")
            + circle(39, 48, 4.5, fill=INK) + circle(63, 48, 4.5, fill=INK)
            + circle(40.5, 46.5, 1.6, fill="#ffffff") + circle(64.5, 46.5, 1.6, fill="#ffffff"))
    mouth = path("M38,66 C44,76 56,76 62,66", fill="none", stroke=INK, stroke_width=4, stroke_linecap="round")
    return antenna + feet + body + eyes + mouth + cheeks


for _n in range(1, 6):
    for _pose in ("front", "jump", "hurt"):
        draws(f"p{_n}_{_pose}")(lambda n=_n, pose=_pose: picture(
            100, 124, group(place(creature(n, pose), 4, 6, 0.92), filter="url(#sticker)")))
    draws(f"hud_p{_n}Alt")(lambda n=_n: picture(
        60, 60, group(circle(30, 30, 26, fill=PAPER, stroke=AVATAR_COLOURS[n][1], stroke_width=3)
                      + group(place(creature(n, "front"), 3, 8, 0.54), clip_path="url(#hudClip)"),
                      filter="url(#shadow)")
        + '<clipPath id="hudClip"><circle cx="30" cy="30" r="24.5"/></clipPath>'))


# ---------------------------------------------------------------- rules pages (shared)

# The pages carry no words: the game writes them over the page (RulesPages), title in the green
# band, one paragraph beside each of the five pictures, the page count at the foot. The rows are
# equal slots so the game knows them without this script: keep RULES_* in RulesPages.cpp in step.
RULES_W, RULES_H = 560, 660          # the paper; the picture adds a shadow margin (10 a side, 6 above)
RULES_BODY_TOP, RULES_BODY_BOTTOM = 70, 612
RULES_ROWS = 5
RULES_ICON_X, RULES_ICON_SIZE = 26, 64


def rules_page(icons_):
    assert len(icons_) == RULES_ROWS
    page = paper(RULES_W, RULES_H, r=20, lines=False, margin=False, header=BOARD)
    row_h = (RULES_BODY_BOTTOM - RULES_BODY_TOP) / RULES_ROWS
    body = ""
    for i, (fn, box_w, box_h) in enumerate(icons_):
        s = RULES_ICON_SIZE / max(box_w, box_h)
        middle = RULES_BODY_TOP + (i + 0.5) * row_h
        body += group(place(fn(), RULES_ICON_X + (RULES_ICON_SIZE - box_w * s) / 2, middle - box_h * s / 2, s),
                      filter="url(#sticker)")
    return picture(RULES_W + 20, RULES_H + 24, group(place(page + body, 10, 6), filter="url(#softShadow)"))


def tile_icon():
    return (rect(6, 10, 88, 84, 15, fill="#c9ccd2") + rect(6, 4, 88, 84, 15, fill="#ffffff", stroke="#e2e4e8",
                                                           stroke_width=2) + text(50, 76, "Q", 80, fill=INK, weight="bold"))


@draws("rules", shared=True)
def rules():
    return rules_page([(tile_icon, 100, 100), (lambda: icons.check_mark(GREEN_DARK), 100, 100),
                       (icons.clock, 100, 100), (icons.star, 100, 100), (icons.notepad, 100, 100)])


@draws("rules2", shared=True)
def rules2():
    return rules_page([(lambda: icons.chalk_x(RED, 16), 100, 100), (icons.warning, 100, 100),
                       (lambda: icons.chalk_x(RED_DARK, 16), 100, 100), (icons.eraser, 100, 100),
                       (icons.bulb, 100, 100)])


@draws("rules3", shared=True)
def rules3():
    return rules_page([(icons.apple, 100, 100), (lambda: icons.locker(100, 100), 100, 100), (icons.bell, 100, 100),
                       (icons.shuffle, 100, 100), (icons.bus, 200, 110)])


def main():
    only = set(sys.argv[1:])
    for key, (fn, folder) in sorted(PICTURES.items()):
        name = key.rsplit("/", 1)[-1]
        if only and name not in only:
            continue
        Defs.reset()
        os.makedirs(os.path.join(ART_DIR, folder), exist_ok=True)
        out = os.path.join(ART_DIR, folder, name + ".svg")
        drawing = fn()
        # Unchanged files keep their time stamp, so the build renders only what changed.
        if os.path.exists(out):
            with open(out, encoding="utf-8") as f:
                if f.read() == drawing:
                    continue
        with open(out, "w", encoding="utf-8") as f:
            f.write(drawing)
    print(f"{len(PICTURES)} pictures")


if __name__ == "__main__":
    main()
