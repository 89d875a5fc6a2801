"""Small drawing kit shared by the picture scripts: palette, filters and shape helpers.

Every picture is an SVG whose width and height are its size in points on the 768x1024 design.
Shapes are drawn in plain SVG so that rsvg-convert renders them the same everywhere.
"""

import math

INK = "#3d3e42"  # text colour of the tiles (61, 62, 66)
NAVY = "#2b3a55"
BOARD = "#2f6b4f"
BOARD_DARK = "#1d4a35"
BOARD_LIGHT = "#3f8463"
PAPER = "#fffdf6"
PAPER_SHADE = "#ece6d6"
RED = "#e5403a"
RED_DARK = "#b3261f"
RED_LIGHT = "#ff7a6b"
GOLD = "#ffc93c"
GOLD_DARK = "#e0940e"
GOLD_LIGHT = "#ffe9a3"
SKY = "#5ab4ec"
SKY_DARK = "#2d7fc0"
GREEN = "#5cbf4a"
GREEN_DARK = "#3a8f2c"
WOOD = "#c17f45"
WOOD_DARK = "#8a5426"
WOOD_LIGHT = "#dca36b"
STEEL = "#c9d2dc"
STEEL_DARK = "#7d8a99"
LOCKER = "#3f7fc4"
LOCKER_DARK = "#2a5d98"

TITLE_FONT = "Bebas Neue"
HAND_FONT = "Comic Neue"

# Filters every picture may use. Their lengths are in user units, so they scale with the render.
FILTERS = """
<filter id="shadow" x="-30%" y="-30%" width="160%" height="170%" color-interpolation-filters="sRGB">
  <feGaussianBlur in="SourceAlpha" stdDeviation="2.5"/>
  <feOffset dy="3" result="blur"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.35"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<filter id="softShadow" x="-20%" y="-20%" width="140%" height="150%" color-interpolation-filters="sRGB">
  <feGaussianBlur in="SourceAlpha" stdDeviation="6"/>
  <feOffset dy="6" result="blur"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.35"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<filter id="sticker" x="-30%" y="-30%" width="160%" height="170%" color-interpolation-filters="sRGB">
  <feMorphology in="SourceAlpha" operator="dilate" radius="3.5" result="grown"/>
  <feFlood flood-color="#ffffff"/>
  <feComposite in2="grown" operator="in" result="rim"/>
  <feGaussianBlur in="grown" stdDeviation="2.5"/>
  <feOffset dy="3"/>
  <feComponentTransfer result="drop"><feFuncA type="linear" slope="0.35"/></feComponentTransfer>
  <feMerge><feMergeNode in="drop"/><feMergeNode in="rim"/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<filter id="chalk" x="-5%" y="-5%" width="110%" height="110%">
  <feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="7" result="grain"/>
  <feColorMatrix in="grain" type="matrix"
    values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 -1.6 1.25" result="mask"/>
  <feComposite in="SourceGraphic" in2="mask" operator="in"/>
</filter>
<filter id="grain" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.75" numOctaves="3" seed="3"/>
  <feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 0.06 0"/>
</filter>
<filter id="blur8" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="8"/></filter>
<filter id="blur3" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="3"/></filter>
"""


def svg(width, height, body, defs=""):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(width)}" height="{fmt(height)}" '
        f'viewBox="0 0 {fmt(width)} {fmt(height)}">\n'
        f"<defs>{FILTERS}{defs}</defs>\n{body}\n</svg>\n"
    )


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
    return " ".join(out)


def rect(x, y, w, h, r=0, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r, **kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, **kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)}/>'


def path(d, **kw):
    return f'<path {attrs(d=d, **kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)}/>'


def group(body, **kw):
    return f"<g {attrs(**kw)}>{body}</g>"


def place(body, x, y, scale=1.0, rotate=0):
    transform = f"translate({fmt(x)} {fmt(y)})"
    if rotate:
        transform += f" rotate({fmt(rotate)})"
    if scale != 1:
        transform += f" scale({fmt(scale)})"
    return group(body, transform=transform)


def text(x, y, s, size, fill=INK, font=TITLE_FONT, anchor="middle", weight="normal", **kw):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (
        f'<text {attrs(x=x, y=y, font_family=font, font_size=size, font_weight=weight, fill=fill, text_anchor=anchor, **kw)}>'
        f"{s}</text>"
    )


def stop_list(stops):
    """Stops as (offset, colour) or (offset, colour, opacity)."""
    out = ""
    for o, c, *a in stops:
        opacity = f' stop-opacity="{fmt(a[0])}"' if a else ""
        out += f'<stop offset="{fmt(o)}" stop-color="{c}"{opacity}/>'
    return out


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    st = stop_list(stops)
    return f'<linearGradient id="{id_}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">{st}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    st = stop_list(stops)
    fxy = f' fx="{fmt(fx)}" fy="{fmt(fy)}"' if fx is not None else ""
    return f'<radialGradient id="{id_}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{fxy}>{st}</radialGradient>'


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rotation + i * 180 / n)
        rad = outer if i % 2 == 0 else inner
        pts.append(f"{fmt(cx + rad * math.cos(a))},{fmt(cy + rad * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def polygon_points(cx, cy, r, n, rotation=-90):
    pts = []
    for i in range(n):
        a = math.radians(rotation + i * 360 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def gloss(x, y, w, h, r, opacity=0.35):
    """The soft highlight across the top half of a rounded face."""
    return rect(x + 3, y + 2, w - 6, h * 0.45, max(r - 2, 0), fill="#ffffff", opacity=opacity)


class Defs:
    """Gradients of the picture being drawn; ids are only unique within one file."""

    items = {}

    @classmethod
    def reset(cls):
        cls.items = {}

    @classmethod
    def take(cls):
        out = "".join(cls.items.values())
        cls.reset()
        return out

    @classmethod
    def add(cls, key, make):
        if key not in cls.items:
            id_ = f"g{len(cls.items)}"
            cls.items[key] = make(id_)
        return cls.items[key].split('id="', 1)[1].split('"', 1)[0]


def lg(stops, x1=0, y1=0, x2=0, y2=1):
    key = ("l", tuple(stops), x1, y1, x2, y2)
    return f"url(#{Defs.add(key, lambda i: linear(i, stops, x1, y1, x2, y2))})"


def rg(stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    key = ("r", tuple(stops), cx, cy, r, fx, fy)
    return f"url(#{Defs.add(key, lambda i: radial(i, stops, cx, cy, r, fx, fy))})"


def picture(width, height, body):
    return svg(width, height, body, Defs.take())
