#!/usr/bin/env python3
"""Draws the bitmaps of the shipped notifier and sticker skins.

Each bitmap is a 24-bit BMP whose magenta (#FF00FF) pixels are see-through:
the skins name that colour as TransparentColor. Shapes have hard edges on
purpose, since a colour key cannot blend a soft edge.

Run from anywhere: python3 res/tools/make_skin_bitmaps.py
"""

import os
import struct

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEY = (0xFF, 0x00, 0xFF)


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[KEY] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            assert colour != KEY, "the transparent colour must not be drawn"
            self.pixels[y][x] = colour

    def fill(self, inside, colour_at):
        for y in range(self.height):
            for x in range(self.width):
                if inside(x, y):
                    self.put(x, y, colour_at(x, y))

    def save(self, path):
        row_bytes = (self.width * 3 + 3) & ~3
        image_size = row_bytes * self.height
        header = struct.pack("<2sIHHI", b"BM", 54 + image_size, 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0,
                           image_size, 2835, 2835, 0, 0)
        body = bytearray()
        for y in range(self.height - 1, -1, -1):  # bottom-up rows
            row = bytearray()
            for r, g, b in self.pixels[y]:
                row += bytes((b, g, r))
            row += b"\0" * (row_bytes - len(row))
            body += row
        with open(path, "wb") as out:
            out.write(header + info + body)


def rounded(x0, y0, x1, y1, radius):
    """Inside test of a rectangle [x0, x1) x [y0, y1) with rounded corners."""

    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x + 0.5, x0 + radius), x1 - radius)
        cy = min(max(y + 0.5, y0 + radius), y1 - radius)
        return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2

    return inside


def draw_card(canvas, box, radius, border_width, border, top, bottom, cut=None):
    """A rounded card with a border and a vertical gradient; `cut` folds the
    lower right corner back over a triangle of that size."""
    x0, y0, x1, y1 = box
    outer = rounded(x0, y0, x1, y1, radius)
    inner = rounded(x0 + border_width, y0 + border_width, x1 - border_width,
                    y1 - border_width, max(radius - border_width, 1))

    def past_corner(x, y):
        return (x - (x1 - cut)) + (y - (y1 - cut))

    def beyond_fold(x, y):
        return cut is not None and past_corner(x, y) > cut

    def in_outer(x, y):
        return outer(x, y) and not beyond_fold(x, y)

    def colour(x, y):
        if not inner(x, y) or (cut is not None and past_corner(x, y) > cut - border_width):
            return border
        return mix(top, bottom, (y - y0) / max(y1 - y0 - 1, 1))

    canvas.fill(in_outer, colour)
    if cut is not None:
        # The folded-back flap: the cut-off corner mirrored over the fold line,
        # darker than the card, with the border along its two open edges.
        flap = mix(bottom, border, 0.55)
        for y in range(y1 - cut, y1):
            for x in range(x1 - cut, x1):
                d = past_corner(x, y)
                if d > cut - border_width:
                    continue
                on_edge = x < x1 - cut + border_width or y < y1 - cut + border_width or \
                    d > cut - 2 * border_width
                canvas.put(x, y, border if on_edge else flap)


def draw_band(canvas, box, radius, colour, band_height, border_width):
    """Colours the top `band_height` rows of the card inside its border."""
    x0, y0, x1, y1 = box
    inner = rounded(x0 + border_width, y0 + border_width, x1 - border_width,
                    y1 - border_width, max(radius - border_width, 1))
    canvas.fill(lambda x, y: y < y0 + band_height and inner(x, y),
                lambda x, y: mix(colour, (255, 255, 255), 0.18 * (1 - (y - y0) / band_height)))


def draw_close_box(canvas, rect, face, edge, cross):
    left, top, right, bottom = rect
    for y in range(top, bottom):
        for x in range(left, right):
            on_edge = x in (left, right - 1) or y in (top, bottom - 1)
            canvas.put(x, y, edge if on_edge else face)
    size = right - left
    for i in range(4, size - 4):
        for w in (0, 1):
            canvas.put(left + i + w, top + i, cross)
            canvas.put(right - 1 - i - w, top + i, cross)


def draw_bell(canvas, cx, cy, colour):
    """A small bell for the popup's header: dome, rim and clapper."""
    for y in range(cy - 6, cy + 5):
        for x in range(cx - 7, cx + 8):
            dy = y - (cy - 6)
            half = 2 + dy * 5 // 10 if dy < 9 else 7
            if abs(x - cx) <= half:
                canvas.put(x, y, colour)
    for y in range(cy + 5, cy + 8):
        for x in range(cx - 1, cx + 2):
            if (x - cx) ** 2 + (y - cy - 6) ** 2 <= 2:
                canvas.put(x, y, colour)


def draw_rules(canvas, x0, x1, first_y, last_y, step, colour):
    for y in range(first_y, last_y + 1, step):
        for x in range(x0, x1):
            canvas.put(x, y, colour)


def draw_pin(canvas, cx, cy, radius, colour):
    light = mix(colour, (255, 255, 255), 0.55)
    dark = mix(colour, (0, 0, 0), 0.35)
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= radius * radius:
                near_light = (x - cx + radius // 3) ** 2 + (y - cy + radius // 3) ** 2
                if near_light <= (radius // 3) ** 2:
                    canvas.put(x, y, light)
                elif d2 >= (radius - 1) ** 2:
                    canvas.put(x, y, dark)
                else:
                    canvas.put(x, y, colour)


def draw_tape(canvas, x0, y0, x1, y1, colour):
    edge = mix(colour, (0, 0, 0), 0.12)
    for y in range(y0, y1):
        for x in range(x0, x1):
            # Torn ends: a zigzag on the left and right edges.
            tooth = (y - y0) % 4
            if x < x0 + tooth or x >= x1 - (3 - tooth):
                continue
            canvas.put(x, y, edge if y in (y0, y1 - 1) else colour)


NOTIFIER_SIZE = (240, 90)
NOTIFIER_CLOSE_BOX = (214, 5, 232, 23)
STICKER_SIZE = (220, 160)


def notifier(file_name, border, band, top, bottom, close_face):
    w, h = NOTIFIER_SIZE
    canvas = Canvas(w, h)
    box = (0, 0, w, h)
    draw_card(canvas, box, 12, 2, hex_rgb(border), hex_rgb(top), hex_rgb(bottom))
    draw_band(canvas, box, 12, hex_rgb(band), 26, 2)
    draw_bell(canvas, 18, 13, (255, 255, 255))
    draw_close_box(canvas, NOTIFIER_CLOSE_BOX, hex_rgb(close_face), hex_rgb(border),
                   (255, 255, 255))
    canvas.save(os.path.join(RES, "Notifiers", file_name))


def sticker(file_name, border, top, bottom, decoration):
    w, h = STICKER_SIZE
    canvas = Canvas(w, h)
    card = (0, 6, w - 3, h - 3)
    fold = 26 if decoration == "tape" else None
    # A hard shadow down and to the right of the card; none behind the fold.
    shadow = mix(hex_rgb(border), (0, 0, 0), 0.55)
    beside = rounded(card[0] + 3, card[1] + 3, card[2] + 3, card[3] + 3, 10)
    canvas.fill(lambda x, y: beside(x, y) and (
        fold is None or (x - (card[2] - fold)) + (y - (card[3] - fold)) <= fold),
        lambda x, y: shadow)
    draw_card(canvas, card, 10, 2, hex_rgb(border), hex_rgb(top), hex_rgb(bottom), cut=fold)
    draw_rules(canvas, 14, card[2] - 14, 52, card[3] - 30, 20,
               mix(hex_rgb(bottom), hex_rgb(border), 0.3))
    if decoration == "tape":
        draw_tape(canvas, w // 2 - 34, 0, w // 2 + 30, 18, (238, 236, 220))
    else:
        draw_pin(canvas, w // 2 - 2, 20, 9, (208, 69, 58))
    canvas.save(os.path.join(RES, "Stickers", file_name))


def main():
    notifier("SkyNote.bmp", "#2B5C8A", "#3D73AD", "#E6F1FC", "#A9CBEE", "#5E93C9")
    notifier("AmberNote.bmp", "#8A5A12", "#D98E1F", "#FFF6DE", "#FFD98A", "#E9A645")
    sticker("LemonSticker.bmp", "#C9A400", "#FFF6B0", "#FFE45C", "tape")
    sticker("MintSticker.bmp", "#3E9A66", "#E6FAEE", "#B5EBCB", "pin")


if __name__ == "__main__":
    main()
