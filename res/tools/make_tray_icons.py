#!/usr/bin/env python3
"""Draws the tray and program icons into res/icons/ using only the standard library.

Run from anywhere: python3 res/tools/make_tray_icons.py
The output is deterministic, so re-running it leaves the files unchanged.
"""
import math
import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons")


def blank(size):
    return [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]


# Day icons: a small calendar page with a red binding and the day in a
# hand-made 5x7 digit font, so the files do not depend on installed fonts.
DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}

PAGE = (255, 255, 255, 255)
EDGE = (90, 90, 90, 255)
BINDING = (200, 40, 40, 255)
INK = (20, 20, 20, 255)


def calendar_page():
    img = blank(16)
    for y in range(1, 15):
        for x in range(1, 15):
            border = x in (1, 14) or y in (1, 14)
            if y <= 4:
                img[y][x] = EDGE if border else BINDING
            else:
                img[y][x] = EDGE if border else PAGE
    # The rings that hold the page.
    for x in (4, 11):
        img[0][x] = EDGE
        img[1][x] = EDGE
        img[2][x] = PAGE
    return img


def day_icon(day):
    img = calendar_page()
    text = str(day)
    width = len(text) * 5 + (len(text) - 1)
    left = (16 - width) // 2
    for i, ch in enumerate(text):
        glyph = DIGITS[ch]
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == "1":
                    img[6 + gy][left + i * 6 + gx] = INK
    return img


def calendar_off_icon():
    img = calendar_page()
    # An empty grid: the calendar is off, only the page is shown.
    for y in (7, 10):
        for x in range(3, 13):
            img[y][x] = (170, 170, 170, 255)
    for x in (5, 8, 11):
        for y in range(6, 13):
            img[y][x] = (170, 170, 170, 255)
    return img


def render(size, inside, colour_at, samples=4):
    """Supersampled rendering of a shape given in 16x16 units."""
    scale = 16.0 / size
    img = blank(size)
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    if inside(x, y):
                        c = colour_at(x, y)
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        hits += 1
            if hits:
                img[py][px] = (round(acc[0] / hits), round(acc[1] / hits), round(acc[2] / hits),
                               round(255 * hits / (samples * samples)))
    return img


# The bell: body from the crown at y=3 to the lip at y=12, swinging about the
# hanging loop at (8, 1.5).
def bell_shape(x, y):
    if (x - 8) ** 2 + (y - 1.8) ** 2 <= 1.2 ** 2:
        return "loop"
    if (x - 8) ** 2 + (y - 13.2) ** 2 <= 1.4 ** 2:
        return "clapper"
    if 3.0 <= y <= 12.2:
        t = (y - 3.0) / 9.2
        half = 2.6 + 1.2 * t + 2.2 * t ** 6
        if abs(x - 8) <= half:
            return "lip" if y >= 11.0 else "body"
    if (x - 8) ** 2 + (y - 4.6) ** 2 <= 2.7 ** 2:
        return "body"
    return None


BELL_COLOURS = {
    "loop": (120, 80, 20),
    "clapper": (120, 80, 20),
    "body": (240, 190, 40),
    "lip": (200, 140, 20),
}


def bell_frame(angle_degrees, size=16):
    a = math.radians(angle_degrees)
    ca, sa = math.cos(a), math.sin(a)

    def unrotate(x, y):
        dx, dy = x - 8, y - 1.5
        return 8 + dx * ca + dy * sa, 1.5 - dx * sa + dy * ca

    def inside(x, y):
        return bell_shape(*unrotate(x, y)) is not None

    def colour(x, y):
        ux, uy = unrotate(x, y)
        part = bell_shape(ux, uy)
        base = BELL_COLOURS[part]
        if part == "body" and ux < 7.0:
            # A highlight on the left side gives the bell some roundness.
            return tuple(min(255, c + 30) for c in base)
        return base

    return render(size, inside, colour)


# The program icon: an alarm clock with two bells, red case, white face.
def clock_shape(x, y):
    r = math.hypot(x - 8, y - 9)
    if r <= 4.9:
        return "face"
    if r <= 6.4:
        return "case"
    for cx in (3.6, 12.4):
        if math.hypot(x - cx, y - 3.6) <= 2.4 and y <= 5.2:
            return "bell"
    if abs(x - 8) <= 0.9 and 1.8 <= y <= 3.0:
        return "knob"
    # Feet.
    for fx in (4.8, 11.2):
        if abs(x - fx) <= 0.9 and 14.2 <= y <= 15.6 and abs((x - 8) / 8 - (y - 14) / 20) < 1:
            return "case"
    return None


def on_segment(px, py, ax, ay, bx, by, width):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy)) <= width


def clock_colour(x, y):
    part = clock_shape(x, y)
    if part == "face":
        if on_segment(x, y, 8, 9, 8, 5.6, 0.55) or on_segment(x, y, 8, 9, 10.6, 10.4, 0.55):
            return (30, 30, 30)
        return (255, 255, 250)
    if part == "case":
        return (210, 40, 40)
    return (240, 190, 40)


def doubled(img):
    """Each pixel as a 2x2 block: the pixel-drawn pages stay crisp at 200 %."""
    return [[px for px in row for _ in (0, 1)] for row in img for _ in (0, 1)]


def main():
    os.makedirs(OUT, exist_ok=True)
    # Every 16-pixel icon has an "@2x" partner of 32 pixels that Qt takes by
    # itself at a device pixel ratio of 2, so nothing is enlarged there.
    for day in range(1, 32):
        write_png(os.path.join(OUT, "day%d.png" % day), 16, 16, day_icon(day))
        write_png(os.path.join(OUT, "day%d@2x.png" % day), 32, 32, doubled(day_icon(day)))
    write_png(os.path.join(OUT, "calendar_off.png"), 16, 16, calendar_off_icon())
    write_png(os.path.join(OUT, "calendar_off@2x.png"), 32, 32, doubled(calendar_off_icon()))
    for i, angle in enumerate((-20, -10, 10, 20, 10, -10), start=1):
        write_png(os.path.join(OUT, "anim%d.png" % i), 16, 16, bell_frame(angle))
        write_png(os.path.join(OUT, "anim%d@2x.png" % i), 32, 32, bell_frame(angle, 32))
    inside = lambda x, y: clock_shape(x, y) is not None
    write_png(os.path.join(OUT, "zorvane.png"), 64, 64, render(64, inside, clock_colour, samples=3))
    write_png(os.path.join(OUT, "zorvane16.png"), 16, 16, render(16, inside, clock_colour))
    write_png(os.path.join(OUT, "zorvane16@2x.png"), 32, 32, render(32, inside, clock_colour))


if __name__ == "__main__":
    main()
