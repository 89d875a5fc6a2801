"""Objects of the game drawn in a 100 x 100 box (the bus in 200 x 110), without outline or shadow;
the pictures wrap them in the sticker filter or place them on panels."""

from svgkit import *


def apple():
    body = path("M50,30 C38,17 10,20 11,52 C12,80 33,97 50,88 C67,97 88,80 89,52 C90,20 62,17 50,30 Z",
                fill=rg([(0, RED_LIGHT), (0.55, RED), (1, RED_DARK)], cx=0.38, cy=0.38, r=0.7))
    shine = ellipse(31, 46, 6.5, 12, fill="#ffffff", opacity=0.55, transform="rotate(20 31 46)")
    stem = path("M50,33 C50,23 52,15 57,8", fill="none", stroke="#6b3e1f", stroke_width=5.5,
                stroke_linecap="round")
    leaf = path("M55,21 C60,7 78,4 86,10 C80,22 66,27 55,21 Z", fill=lg([(0, "#8ee06b"), (1, GREEN_DARK)]))
    vein = path("M57,20 C66,15 74,12 82,11", fill="none", stroke="#2f7a22", stroke_width=1.5, opacity=0.6)
    return body + shine + stem + leaf + vein


def star(points=5):
    face = path(star_points(50, 53, 46, 21, points), fill=lg([(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_DARK)]),
                stroke=GOLD_DARK, stroke_width=5, stroke_linejoin="round")
    shine = path(star_points(50, 53, 46, 21, points), fill="none", stroke="#fff3c4", stroke_width=2.5,
                 stroke_linejoin="round", opacity=0.8, transform="translate(50 53) scale(0.72) translate(-50 -53)")
    return face + shine


def bulb():
    rays = "".join(
        line(50 + 36 * math.cos(math.radians(a)), 40 + 36 * math.sin(math.radians(a)),
             50 + 46 * math.cos(math.radians(a)), 40 + 46 * math.sin(math.radians(a)),
             stroke=GOLD, stroke_width=5, stroke_linecap="round")
        for a in (-150, -120, -90, -60, -30))
    glass = path("M50,10 C33,10 22,23 22,39 C22,52 31,58 36,66 L64,66 C69,58 78,52 78,39 C78,23 67,10 50,10 Z",
                 fill=rg([(0, "#fffbe0"), (0.5, "#ffe45c"), (1, "#f5b91a")], cx=0.42, cy=0.36, r=0.65))
    filament = path("M42,64 L42,50 L46,44 L50,50 L54,44 L58,50 L58,64", fill="none", stroke="#e07a10",
                    stroke_width=3, stroke_linejoin="round", stroke_linecap="round")
    shine = ellipse(38, 30, 5, 9, fill="#ffffff", opacity=0.8, transform="rotate(25 38 30)")
    base = (rect(35, 65, 30, 22, 5, fill=lg([(0, "#c3cbd6"), (1, "#6f7b8a")], x2=1, y2=0))
            + "".join(line(36, y, 64, y, stroke="#5b6675", stroke_width=2.5) for y in (71, 77))
            + path("M41,87 L59,87 L55,93 L45,93 Z", fill="#4c5564"))
    return rays + glass + filament + shine + base


def cap():
    tassel = (path("M50,36 L82,44 L82,70", fill="none", stroke=GOLD, stroke_width=4, stroke_linecap="round")
              + path("M77,68 L87,68 L89,84 L75,84 Z", fill=GOLD, stroke=GOLD_DARK, stroke_width=2,
                     stroke_linejoin="round"))
    skull = path("M27,45 L27,66 C27,78 73,78 73,66 L73,45 Z", fill=lg([(0, "#3b4d6e"), (1, "#1c2740")]))
    board = path("M6,40 L50,20 L94,40 L50,60 Z", fill=lg([(0, "#4a5f86"), (1, NAVY)]), stroke="#1c2740",
                 stroke_width=2.5, stroke_linejoin="round")
    button = circle(50, 40, 4.5, fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5)
    shine = path("M18,40 L50,26 L60,30 L26,44 Z", fill="#ffffff", opacity=0.15)
    return skull + board + shine + tassel + button


def bell():
    handle = rect(42, 4, 16, 22, 7, fill=lg([(0, WOOD_LIGHT), (1, WOOD_DARK)], x2=1, y2=0))
    collar = rect(38, 22, 24, 7, 3, fill=GOLD_DARK)
    body = path("M50,26 C32,26 27,44 25,62 C24,71 18,75 13,79 L87,79 C82,75 76,71 75,62 C73,44 68,26 50,26 Z",
                fill=lg([(0, GOLD_LIGHT), (0.35, GOLD), (1, "#c97d06")], x2=1, y2=0.3))
    lip = rect(10, 77, 80, 9, 4.5, fill=lg([(0, GOLD), (1, GOLD_DARK)]))
    clapper = circle(50, 91, 6.5, fill="#8a5a10")
    shine = path("M38,36 C34,46 32,58 31,70", fill="none", stroke="#fff6d0", stroke_width=4,
                 stroke_linecap="round", opacity=0.8)
    waves = (path("M8,44 C4,52 4,60 8,68", fill="none", stroke=SKY, stroke_width=4, stroke_linecap="round")
             + path("M92,44 C96,52 96,60 92,68", fill="none", stroke=SKY, stroke_width=4, stroke_linecap="round"))
    return waves + handle + collar + body + lip + clapper + shine


def shuffle():
    def arrow(d, head, colour, dark):
        return (path(d, fill="none", stroke=dark, stroke_width=13, stroke_linecap="round")
                + path(d, fill="none", stroke=colour, stroke_width=8, stroke_linecap="round")
                + path(head, fill=colour, stroke=dark, stroke_width=2.5, stroke_linejoin="round"))

    a = arrow("M12,70 L30,70 C50,70 50,30 70,30 L76,30", "M74,16 L94,30 L74,44 Z", SKY, SKY_DARK)
    b = arrow("M12,30 L30,30 C50,30 50,70 70,70 L76,70", "M74,56 L94,70 L74,84 Z", "#ff9a3c", "#d4661a")
    return b + a


def eraser():
    block = group(
        rect(10, 34, 80, 26, 7, fill=lg([(0, WOOD_LIGHT), (1, WOOD)]))
        + rect(14, 38, 72, 6, 3, fill="#ffffff", opacity=0.3)
        + rect(10, 56, 80, 18, 5, fill=lg([(0, "#6f7f92"), (1, "#45515f")]))
        + "".join(line(x, 60, x, 71, stroke="#39434f", stroke_width=2) for x in range(18, 88, 8))
        + rect(10, 56, 80, 4, 2, fill="#2e3642", opacity=0.5),
        transform="translate(50 52) rotate(-14) scale(1.12) translate(-50 -52)")
    return block


def book():
    pages = rect(26, 16, 60, 72, 5, fill=PAPER, stroke=PAPER_SHADE, stroke_width=2)
    page_lines = "".join(line(80, y, 86, y, stroke="#d8d1bf", stroke_width=1.2) for y in range(22, 86, 5))
    cover = rect(14, 10, 64, 76, 7, fill=lg([(0, "#e9584d"), (1, RED_DARK)], x2=1, y2=1))
    spine = rect(14, 10, 12, 76, 6, fill=RED_DARK)
    label = rect(32, 30, 38, 22, 4, fill=PAPER) + text(51, 47, "PASS", 17, fill=NAVY)
    ribbon = path("M60,84 L60,98 L65,93 L70,98 L70,84 Z", fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5)
    star_ = path(star_points(51, 68, 8, 3.5), fill=GOLD)
    return pages + page_lines + cover + spine + label + star_ + ribbon


def question():
    disc = circle(50, 50, 44, fill=rg([(0, "#7fd0ff"), (1, SKY_DARK)], cx=0.4, cy=0.35, r=0.7))
    mark = text(50, 78, "?", 80, fill="#ffffff", weight="bold")
    shine = ellipse(36, 26, 14, 7, fill="#ffffff", opacity=0.35, transform="rotate(-25 36 26)")
    return disc + mark + shine


def locker(w=100, h=100):
    """A single school locker door, drawn in a w x h box."""
    s = min(w, h) / 100
    x0 = (w - 70 * s) / 2
    body = rect(x0, 2 * s, 70 * s, 96 * s, 8 * s, fill=lg([(0, "#5b9be0"), (1, LOCKER_DARK)], x2=1, y2=0.2),
                stroke="#1f4a7d", stroke_width=2 * s)
    vents = "".join(rect(x0 + 14 * s, (12 + i * 7) * s, 42 * s, 3.5 * s, 1.75 * s, fill="#1f4a7d")
                    for i in range(3))
    plate = rect(x0 + 20 * s, 38 * s, 30 * s, 10 * s, 2 * s, fill=PAPER, stroke="#9aa5b3", stroke_width=1 * s)
    handle = rect(x0 + 52 * s, 52 * s, 8 * s, 22 * s, 4 * s, fill=lg([(0, "#f2f5f8"), (1, STEEL_DARK)], x2=1, y2=0))
    dial = (circle(x0 + 30 * s, 64 * s, 10 * s, fill=NAVY, stroke=STEEL, stroke_width=3 * s)
            + line(x0 + 30 * s, 56 * s, x0 + 30 * s, 60 * s, stroke="#ffffff", stroke_width=2 * s,
                   stroke_linecap="round"))
    shine = rect(x0 + 5 * s, 5 * s, 8 * s, 88 * s, 4 * s, fill="#ffffff", opacity=0.18)
    return body + shine + vents + plate + handle + dial


def trophy():
    cup = path("M28,14 L72,14 L70,44 C68,58 60,64 50,64 C40,64 32,58 30,44 Z",
               fill=lg([(0, GOLD_LIGHT), (0.4, GOLD), (1, "#c97d06")], x2=1, y2=0.2))
    handles = (path("M29,22 C14,22 12,40 30,46", fill="none", stroke=GOLD_DARK, stroke_width=6, stroke_linecap="round")
               + path("M71,22 C86,22 88,40 70,46", fill="none", stroke=GOLD_DARK, stroke_width=6,
                      stroke_linecap="round"))
    stem = path("M45,62 L55,62 L57,74 L43,74 Z", fill=GOLD_DARK)
    base = (rect(30, 74, 40, 8, 3, fill=GOLD) + rect(24, 82, 52, 14, 4, fill=lg([(0, WOOD_LIGHT), (1, WOOD_DARK)]))
            + rect(38, 85, 24, 7, 2, fill=GOLD_LIGHT))
    star_ = path(star_points(50, 36, 12, 5), fill="#fff6d0")
    shine = path("M36,18 L36,40", stroke="#fffbe8", stroke_width=4, stroke_linecap="round", opacity=0.7)
    return handles + cup + stem + base + star_ + shine


def medal():
    ribbon = (path("M30,4 L46,4 L60,44 L46,48 Z", fill=SKY_DARK) + path("M70,4 L54,4 L40,44 L54,48 Z", fill=RED)
              + path("M36,4 L42,4 L54,40 L50,42 Z", fill="#ffffff", opacity=0.5))
    disc = (circle(50, 64, 30, fill=lg([(0, GOLD_LIGHT), (1, GOLD_DARK)]), stroke="#c97d06", stroke_width=3)
            + circle(50, 64, 22, fill="none", stroke="#fff3c4", stroke_width=2, opacity=0.8))
    star_ = path(star_points(50, 65, 15, 6.5), fill="#fff6d0", stroke="#c97d06", stroke_width=1.5,
                 stroke_linejoin="round")
    return ribbon + disc + star_


def podium():
    blocks = (rect(6, 48, 30, 44, 4, fill=SKY) + rect(35, 26, 30, 66, 4, fill=GOLD)
              + rect(64, 60, 30, 32, 4, fill=RED))
    numbers = text(21, 80, "2", 26, fill="#ffffff") + text(50, 66, "1", 30, fill="#ffffff") + text(79, 86, "3", 22,
                                                                                                    fill="#ffffff")
    crown = path("M38,20 L40,6 L46,13 L50,3 L54,13 L60,6 L62,20 Z", fill=GOLD, stroke=GOLD_DARK, stroke_width=2,
                 stroke_linejoin="round")
    return blocks + numbers + crown


def basket(with_apples=True):
    out = ""
    if with_apples:
        for x, y, s in ((22, 8, 0.34), (44, 2, 0.36), (64, 10, 0.33), (33, 18, 0.3), (56, 20, 0.3)):
            out += place(apple(), x - 4, y, s)
    weave = lg([(0, WOOD_LIGHT), (1, WOOD_DARK)])
    body = path("M8,44 L92,44 L82,92 C80,96 20,96 18,92 Z", fill=weave)
    bands = "".join(path(f"M{10 + i * 0.2},{52 + i * 10} L{90 - i * 0.2},{52 + i * 10}", stroke="#7a4a1e",
                         stroke_width=2.5, opacity=0.7) for i in range(4))
    slats = "".join(line(x, 46, x + (50 - x) * 0.1, 92, stroke="#7a4a1e", stroke_width=2, opacity=0.6)
                    for x in range(20, 90, 12))
    rim = rect(4, 38, 92, 10, 5, fill=lg([(0, WOOD_LIGHT), (1, WOOD)]), stroke="#7a4a1e", stroke_width=1.5)
    return out + body + bands + slats + rim


def bag():
    handle = path("M34,34 C34,10 66,10 66,34", fill="none", stroke=RED_DARK, stroke_width=6, stroke_linecap="round")
    body = path("M16,32 L84,32 L90,92 L10,92 Z", fill=lg([(0, RED_LIGHT), (1, RED)]), stroke=RED_DARK,
                stroke_width=2.5, stroke_linejoin="round")
    fold = path("M16,32 L84,32 L83,40 L17,40 Z", fill=RED_DARK, opacity=0.5)
    return handle + body + fold + place(star(), 24, 44, 0.22) + place(apple(), 52, 44, 0.24)


def warning():
    tri = path("M50,8 C54,8 56,10 58,14 L94,80 C97,86 94,92 87,92 L13,92 C6,92 3,86 6,80 L42,14 C44,10 46,8 50,8 Z",
               fill=lg([(0, GOLD_LIGHT), (0.3, GOLD), (1, GOLD_DARK)]), stroke="#c97d06", stroke_width=3)
    mark = rect(45, 32, 10, 34, 5, fill=INK) + circle(50, 78, 6, fill=INK)
    return tri + mark


def speaker(on=True):
    cone = path("M18,38 L34,38 L54,20 L54,80 L34,62 L18,62 Z", fill="#ffffff", stroke_linejoin="round")
    if on:
        extra = (path("M64,36 C70,42 70,58 64,64", fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round")
                 + path("M74,26 C86,38 86,62 74,74", fill="none", stroke="#ffffff", stroke_width=6,
                        stroke_linecap="round"))
    else:
        extra = (line(64, 38, 86, 62, stroke="#ffffff", stroke_width=7, stroke_linecap="round")
                 + line(86, 38, 64, 62, stroke="#ffffff", stroke_width=7, stroke_linecap="round"))
    return cone + extra


def share():
    dots = [(68, 26), (30, 50), (68, 74)]
    links = line(68, 26, 30, 50, stroke="#ffffff", stroke_width=7) + line(30, 50, 68, 74, stroke="#ffffff",
                                                                           stroke_width=7)
    return links + "".join(circle(x, y, 12, fill="#ffffff") for x, y in dots)


def controller():
    pad = path("M22,34 L78,34 C92,34 98,72 88,76 C80,80 72,66 64,62 L36,62 C28,66 20,80 12,76 C2,72 8,34 22,34 Z",
               fill="#ffffff")
    cross = rect(24, 44, 16, 5, 1.5, fill=NAVY) + rect(29.5, 38.5, 5, 16, 1.5, fill=NAVY)
    buttons = circle(66, 42, 4, fill=RED) + circle(74, 50, 4, fill=GREEN) + circle(58, 50, 4, fill=GOLD)
    return pad + cross + buttons


def clock():
    face = circle(50, 52, 40, fill=PAPER, stroke=RED, stroke_width=8)
    ticks = "".join(line(50 + 30 * math.cos(math.radians(a)), 52 + 30 * math.sin(math.radians(a)),
                         50 + 35 * math.cos(math.radians(a)), 52 + 35 * math.sin(math.radians(a)),
                         stroke=INK, stroke_width=3, stroke_linecap="round") for a in range(0, 360, 30))
    hands = (line(50, 52, 50, 28, stroke=INK, stroke_width=5, stroke_linecap="round")
             + line(50, 52, 66, 60, stroke=RED, stroke_width=4, stroke_linecap="round") + circle(50, 52, 4, fill=INK))
    bells = (path("M18,20 C20,8 34,4 40,12 Z", fill=RED_DARK) + path("M82,20 C80,8 66,4 60,12 Z", fill=RED_DARK))
    return bells + face + ticks + hands


def bus():
    """The school bus seen from the side, facing right, in a 200 x 110 box."""
    body = path("M14,20 C14,14 18,10 24,10 L150,10 C160,10 166,16 170,26 L176,44 L186,48 C192,50 194,54 194,60 "
                "L194,80 C194,86 190,88 186,88 L14,88 C10,88 8,86 8,82 L8,26 C8,22 10,20 14,20 Z",
                fill=lg([(0, "#ffe066"), (0.6, GOLD), (1, GOLD_DARK)]))
    roof = rect(18, 6, 140, 8, 4, fill=GOLD_DARK)
    windows = "".join(rect(x, 22, 22, 22, 4, fill=lg([(0, "#bfe6ff"), (1, SKY)]), stroke="#2c3e50", stroke_width=2)
                      for x in (20, 48, 76, 104))
    door = rect(132, 22, 22, 54, 3, fill=lg([(0, "#bfe6ff"), (1, SKY)]), stroke="#2c3e50", stroke_width=2.5)
    door_bar = line(143, 22, 143, 76, stroke="#2c3e50", stroke_width=2)
    windshield = path("M160,22 L168,22 L176,44 L160,44 Z", fill=lg([(0, "#bfe6ff"), (1, SKY)]), stroke="#2c3e50",
                      stroke_width=2)
    stripe = rect(8, 54, 124, 5, 0, fill="#2c3e50") + rect(154, 54, 40, 5, 0, fill="#2c3e50")
    label = text(70, 72, "SCHOOL BUS", 15, fill="#2c3e50")
    light = circle(188, 66, 4.5, fill="#fff6c4", stroke="#c97d06", stroke_width=1.5)
    bumper = rect(150, 82, 46, 7, 3.5, fill="#4a5564")
    stop = path(polygon_points(16, 44, 7, 8, -67.5), fill=RED, stroke="#ffffff", stroke_width=1.2)

    def wheel(x):
        return (circle(x, 88, 15, fill="#2c2f36") + circle(x, 88, 7, fill=STEEL)
                + circle(x, 88, 2.5, fill=STEEL_DARK))

    arches = path("M30,88 C30,72 62,72 62,88 Z", fill="#3b3220") + path("M134,88 C134,72 166,72 166,88 Z",
                                                                         fill="#3b3220")
    shine = rect(20, 13, 130, 4, 2, fill="#ffffff", opacity=0.35)
    return (roof + body + shine + windows + door + door_bar + windshield + stripe + label + light + bumper + stop
            + arches + wheel(46) + wheel(150))


def chalk_x(colour=RED, width=16):
    return (path("M20,20 C40,38 60,62 80,80", fill="none", stroke=colour, stroke_width=width, stroke_linecap="round")
            + path("M80,20 C62,36 40,62 20,80", fill="none", stroke=colour, stroke_width=width, stroke_linecap="round"))


def check_mark(colour=GREEN_DARK, width=14):
    return path("M18,52 L40,74 L84,24", fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round")


def notepad():
    page = rect(14, 12, 72, 80, 8, fill=PAPER, stroke="#d8d1bf", stroke_width=2)
    header = rect(14, 12, 72, 18, 8, fill=SKY) + rect(14, 22, 72, 8, 0, fill=SKY)
    lines = "".join(line(22, y, 78, y, stroke="#b8d6ef", stroke_width=2) for y in (44, 58, 72, 86))
    words = rect(24, 36, 30, 5, 2.5, fill=INK) + rect(24, 50, 40, 5, 2.5, fill=INK) + rect(24, 64, 24, 5, 2.5,
                                                                                           fill=GREEN_DARK)
    rings = "".join(rect(x - 3, 6, 6, 14, 3, fill=STEEL_DARK) for x in (30, 50, 70))
    return page + header + lines + words + rings


def robot():
    """The robot opponent: a steel head with a gold antenna, round sky-blue eyes and a grille."""
    antenna = (line(50, 20, 50, 8, stroke=STEEL_DARK, stroke_width=4, stroke_linecap="round")
               + circle(50, 7, 6, fill=GOLD, stroke=GOLD_DARK, stroke_width=2))
    ears = (rect(8, 40, 10, 24, 4, fill=lg([(0, STEEL), (1, STEEL_DARK)], x2=1, y2=0))
            + rect(82, 40, 10, 24, 4, fill=lg([(0, STEEL), (1, STEEL_DARK)], x2=1, y2=0)))
    head = rect(16, 20, 68, 62, 16, fill=lg([(0, "#e4eaf1"), (0.6, STEEL), (1, STEEL_DARK)]), stroke=STEEL_DARK,
                stroke_width=3)
    visor = rect(24, 32, 52, 26, 12, fill=NAVY)
    eyes = (circle(38, 45, 8, fill=rg([(0, "#d9f1ff"), (1, SKY)])) + circle(62, 45, 8, fill=rg([(0, "#d9f1ff"), (1, SKY)]))
            + circle(40, 43, 2.5, fill="#ffffff") + circle(64, 43, 2.5, fill="#ffffff"))
    grille = rect(34, 64, 32, 10, 4, fill=INK) + "".join(
        line(x, 65, x, 73, stroke=STEEL, stroke_width=2) for x in (42, 50, 58))
    bolts = circle(24, 74, 2.5, fill=STEEL_DARK) + circle(76, 74, 2.5, fill=STEEL_DARK)
    body = rect(30, 84, 40, 12, 5, fill=lg([(0, RED_LIGHT), (1, RED_DARK)]))
    return antenna + ears + body + head + visor + eyes + grille + bolts


def pupil():
    """A person opponent: a smiling pupil in a red cap."""
    shoulders = path("M16,98 C16,78 30,70 50,70 C70,70 84,78 84,98 Z", fill=lg([(0, SKY), (1, SKY_DARK)]))
    collar = path("M40,71 L50,82 L60,71 Z", fill="#ffffff")
    neck = rect(43, 60, 14, 14, 5, fill="#e8b48a")
    face = circle(50, 44, 24, fill=rg([(0, "#ffe0c2"), (1, "#efb98e")], cx=0.42, cy=0.4, r=0.7))
    cap = (path("M26,40 C26,22 38,14 50,14 C62,14 74,22 74,40 Z", fill=lg([(0, RED_LIGHT), (1, RED_DARK)]))
           + path("M60,38 C70,36 84,36 90,42 C84,46 70,44 60,42 Z", fill=RED_DARK) + circle(50, 15, 3.5, fill=GOLD))
    eyes = circle(41, 47, 3.2, fill=INK) + circle(59, 47, 3.2, fill=INK)
    smile = path("M40,55 C45,62 55,62 60,55", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round")
    cheeks = ellipse(34, 54, 5, 3, fill="#ff7a8a", opacity=0.5) + ellipse(66, 54, 5, 3, fill="#ff7a8a", opacity=0.5)
    return shoulders + collar + neck + face + cap + eyes + smile + cheeks
