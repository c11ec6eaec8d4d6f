#!/usr/bin/env python3
"""Draws the pictures of the notifier, sticker and wallpaper pages into res/pages/
using only the standard library.

Run from anywhere: python3 res/tools/make_page_pictures.py
The output is deterministic, so re-running it leaves the files unchanged.

- defaultmark.png: the 16 x 16 mark of the default skin in the skin lists.
- centersample.png, stretchsample.png: a small screen showing a picture
  centred on a gradient background, and the same picture stretched over it.
"""
import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pages")


def canvas(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def default_mark():
    """A gold star on a transparent ground, edges smoothed by 4 x 4 sampling."""
    size = 16
    # Star outline: five outer and five inner points around the centre.
    import math

    cx, cy = 7.5, 8.0
    points = []
    for i in range(10):
        radius = 7.5 if i % 2 == 0 else 3.2
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))

    def inside(x, y):
        crossings = 0
        for i in range(len(points)):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % len(points)]
            if (y1 > y) != (y2 > y):
                if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                    crossings += 1
        return crossings % 2 == 1

    img = canvas(size, size)
    for y in range(size):
        for x in range(size):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                        hits += 1
            if hits:
                # Lighter towards the top, as if lit from above.
                shade = 255 - y * 4
                img[y][x] = (shade, 190 - y * 3, 20, hits * 255 // 16)
    return img


def screen(w, h):
    """A monitor: dark bezel and a one-pixel highlight."""
    img = canvas(w, h, (60, 60, 64, 255))
    for x in range(w):
        img[0][x] = (120, 120, 128, 255)
    return img


def landscape(img, left, top, w, h):
    """Sky, sun and hills in the rectangle."""
    for y in range(h):
        for x in range(w):
            fy = y / max(1, h - 1)
            fx = x / max(1, w - 1)
            colour = (110 + int(80 * fy), 170 + int(50 * fy), 235, 255)
            # Sun in the upper right.
            dx, dy = fx - 0.75, fy - 0.25
            if dx * dx + dy * dy < 0.012:
                colour = (255, 220, 60, 255)
            # Two hills.
            hill1 = 0.62 + 0.18 * ((fx - 0.3) ** 2) * 4
            hill2 = 0.72 + 0.12 * ((fx - 0.85) ** 2) * 6
            if fy > min(hill1, hill2):
                colour = (60 + int(40 * fx), 150 - int(30 * fy), 60, 255)
            img[top + y][left + x] = colour


def wallpaper_samples():
    width, height = 64, 48
    margin = 3  # the bezel
    sw, sh = width - 2 * margin, height - 2 * margin

    centre = screen(width, height)
    # Gradient from the edge towards the picture, as the changer paints it.
    for y in range(sh):
        for x in range(sw):
            edge = min(x, y, sw - 1 - x, sh - 1 - y)
            level = min(edge * 6, 60)
            centre[margin + y][margin + x] = (88 - level // 2, 88 - level // 2, 120 - level, 255)
    pw, ph = 28, 20
    px, py = margin + (sw - pw) // 2, margin + (sh - ph) // 2
    for y in range(ph + 2):
        for x in range(pw + 2):
            centre[py - 1 + y][px - 1 + x] = (150, 150, 190, 255)
    landscape(centre, px, py, pw, ph)

    stretch = screen(width, height)
    landscape(stretch, margin, margin, sw, sh)
    return centre, stretch


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "defaultmark.png"), 16, 16, default_mark())
    centre, stretch = wallpaper_samples()
    write_png(os.path.join(OUT, "centersample.png"), 64, 48, centre)
    write_png(os.path.join(OUT, "stretchsample.png"), 64, 48, stretch)


if __name__ == "__main__":
    main()
