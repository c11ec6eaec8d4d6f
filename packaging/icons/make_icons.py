#!/usr/bin/env python3
"""Draws the program's desktop icon: an alarm clock with two bells.

Writes the scalable icon hicolor/scalable/apps/zorvane.svg and, from the very
same shapes, the PNG sizes of the icon theme under hicolor/SIZExSIZE/apps/,
using only the standard library. Run from anywhere:
    python3 packaging/icons/make_icons.py
The output is deterministic, so re-running it leaves the files unchanged.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "res", "tools"))
from pngfile import write_png  # noqa: E402

SIZES = (16, 22, 32, 48, 64, 128, 256)
BOX = 256.0

GOLD = (240, 190, 40)
GOLD_DARK = (190, 135, 20)
RED = (210, 40, 40)
RED_DARK = (150, 25, 25)
FACE = (255, 255, 250)
INK = (30, 30, 30)
TICK = (120, 120, 120)


# The shapes from back to front, in a 256-unit box. Each is
# (kind, colour, parameters); a later shape covers an earlier one.
def shapes():
    items = []
    # The bells above the case, cut flat at their lower edge, and the hammer
    # between them.
    for cx in (58.0, 198.0):
        items.append(("circle", GOLD_DARK, (cx, 58.0, 40.0, 84.0)))
        items.append(("circle", GOLD, (cx, 58.0, 33.0, 84.0)))
    items.append(("rect", GOLD_DARK, (118.0, 22.0, 20.0, 30.0)))
    items.append(("circle", GOLD_DARK, (128.0, 22.0, 14.0, None)))
    # Feet.
    items.append(("line", RED_DARK, (78.0, 214.0, 62.0, 244.0, 11.0)))
    items.append(("line", RED_DARK, (178.0, 214.0, 194.0, 244.0, 11.0)))
    # The case and the face.
    items.append(("circle", RED_DARK, (128.0, 144.0, 104.0, None)))
    items.append(("circle", RED, (128.0, 144.0, 96.0, None)))
    items.append(("circle", FACE, (128.0, 144.0, 78.0, None)))
    # Hour marks.
    for hour in range(12):
        a = math.radians(hour * 30)
        inner = 58.0 if hour % 3 else 52.0
        x1, y1 = 128 + inner * math.sin(a), 144 - inner * math.cos(a)
        x2, y2 = 128 + 68 * math.sin(a), 144 - 68 * math.cos(a)
        items.append(("line", TICK, (round(x1, 2), round(y1, 2), round(x2, 2), round(y2, 2),
                                     4.5 if hour % 3 else 6.0)))
    # Ten past ten.
    items.append(("line", INK, (128.0, 144.0, 96.0, 104.0, 8.0)))
    items.append(("line", INK, (128.0, 144.0, 172.0, 112.0, 6.0)))
    items.append(("circle", INK, (128.0, 144.0, 10.0, None)))
    return items


def hex_colour(c):
    return "#%02x%02x%02x" % c


def svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
           'viewBox="0 0 256 256">',
           '  <title>Zorvane</title>',
           '  <defs>',
           '    <clipPath id="bells"><rect x="0" y="0" width="256" height="84"/></clipPath>',
           '  </defs>']
    for kind, colour, p in shapes():
        fill = hex_colour(colour)
        if kind == "circle":
            cx, cy, r, cut = p
            clip = ' clip-path="url(#bells)"' if cut is not None else ""
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (cx, cy, r, fill, clip))
        elif kind == "rect":
            x, y, w, h = p
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                       % (x, y, w, h, fill))
        else:
            x1, y1, x2, y2, half = p
            out.append('  <line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" '
                       'stroke-linecap="round"/>' % (x1, y1, x2, y2, fill, 2 * half))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def inside(kind, p, x, y):
    if kind == "circle":
        cx, cy, r, cut = p
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and (cut is None or y <= cut)
    if kind == "rect":
        rx, ry, w, h = p
        return rx <= x <= rx + w and ry <= y <= ry + h
    x1, y1, x2, y2, half = p
    vx, vy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * vx + (y - y1) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (x1 + t * vx), y - (y1 + t * vy)) <= half


def render(size, samples):
    items = list(reversed(shapes()))
    scale = BOX / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    for kind, colour, p in items:
                        if inside(kind, p, x, y):
                            acc[0] += colour[0]
                            acc[1] += colour[1]
                            acc[2] += colour[2]
                            hits += 1
                            break
            if hits:
                row.append((round(acc[0] / hits), round(acc[1] / hits), round(acc[2] / hits),
                            round(255 * hits / (samples * samples))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    scalable = os.path.join(HERE, "hicolor", "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, "zorvane.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    for size in SIZES:
        folder = os.path.join(HERE, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "zorvane.png"), size, size,
                  render(size, 4 if size <= 64 else 3))


if __name__ == "__main__":
    main()
