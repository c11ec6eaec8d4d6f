#!/usr/bin/env python3
"""Draws the analog clock faces: the built-in face and those of the shipped skins.

Every face is a 164 x 164 24-bit BMP. Its magenta (#FF00FF) pixels are cut out
of the clock window, so everything outside the round face is pure magenta and
the face's edge is hard (a colour key cannot blend a soft edge). Inside, the
rim, the ticks and the date box are smoothed by 4 x 4 supersampling. The hands
turn about pixel (82, 82), whose centre is the centre of the face.

Run from anywhere: python3 res/tools/make_clock_faces.py
The output is deterministic, so re-running it leaves the files unchanged.
"""

import math
import os
import struct

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 164
CENTRE = 82.5  # the middle of pixel (82, 82)
RADIUS = 81.5  # pixels whose centre lies farther out are cut away
KEY = (0xFF, 0x00, 0xFF)
SAMPLES = 4


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def write_bmp(path, pixels):
    """pixels: SIZE rows top to bottom, each SIZE (r, g, b) tuples."""
    row_bytes = (SIZE * 3 + 3) // 4 * 4
    image = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_bytes - len(line))
        image += line
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    with open(path, "wb") as out:
        out.write(header + info + image)


class Face:
    """One face: a dial with a bevelled rim, hour and minute ticks, an optional date box."""

    def __init__(self, dial_inner, dial_outer, rim_light, rim_dark, hour_tick, minute_tick,
                 hour_width=3.0, quarter_width=None, date_box=None, date_fill=None,
                 date_border=None, grain=0.0):
        self.dial_inner = hex_rgb(dial_inner)
        self.dial_outer = hex_rgb(dial_outer)
        self.rim_light = hex_rgb(rim_light)
        self.rim_dark = hex_rgb(rim_dark)
        self.hour_tick = hex_rgb(hour_tick)
        self.minute_tick = hex_rgb(minute_tick)
        self.hour_width = hour_width
        self.quarter_width = quarter_width or hour_width
        # (left, top, right, bottom) in pixels, right and bottom excluded.
        self.date_box = date_box
        self.date_fill = hex_rgb(date_fill) if date_fill else None
        self.date_border = hex_rgb(date_border) if date_border else None
        self.grain = grain

    def colour_at(self, x, y):
        """The colour at a point of the face, x and y relative to the centre, y down."""
        r = math.hypot(x, y)
        if r >= 75.0:
            # The rim: lit from the top left, shaded toward the bottom right.
            light = (1.0 - (x + y) / (math.sqrt(2.0) * max(r, 1e-9))) / 2.0
            colour = mix(self.rim_dark, self.rim_light, light)
            if r < 76.0:
                colour = mix(colour, (0, 0, 0), 0.35)  # a thin groove inside the rim
            return colour
        colour = mix(self.dial_inner, self.dial_outer, r / 75.0)
        if self.grain:
            # Fine concentric rings, like brushed metal.
            colour = mix(colour, (255, 255, 255), self.grain * (0.5 + 0.5 * math.sin(r * 2.2)))

        if self.date_box:
            left, top, right, bottom = (v - CENTRE for v in self.date_box)
            if left <= x < right and top <= y < bottom:
                if x < left + 1 or x >= right - 1 or y < top + 1 or y >= bottom - 1:
                    return self.date_border
                return self.date_fill

        # Angle clockwise from 12 o'clock, and the nearest minute tick.
        angle = math.degrees(math.atan2(x, -y)) % 360.0
        tick = round(angle / 6.0) % 60
        theta = math.radians(tick * 6.0)
        along = x * math.sin(theta) - y * math.cos(theta)
        across = x * math.cos(theta) + y * math.sin(theta)
        if tick % 5 == 0:
            width = self.quarter_width if tick % 15 == 0 else self.hour_width
            if 60.0 <= along <= 72.0 and abs(across) <= width / 2.0:
                return self.hour_tick
        elif 68.5 <= along <= 72.0 and abs(across) <= 0.6:
            return self.minute_tick
        return colour

    def render(self):
        pixels = []
        step = 1.0 / SAMPLES
        for py in range(SIZE):
            row = []
            for px in range(SIZE):
                if math.hypot(px + 0.5 - CENTRE, py + 0.5 - CENTRE) > RADIUS:
                    row.append(KEY)
                    continue
                total = [0.0, 0.0, 0.0]
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = px + (sx + 0.5) * step - CENTRE
                        y = py + (sy + 0.5) * step - CENTRE
                        c = self.colour_at(x, y)
                        for i in range(3):
                            total[i] += c[i]
                n = SAMPLES * SAMPLES
                pixel = tuple(min(255, max(0, round(v / n))) for v in total)
                # Nothing inside the face may be taken for the cut-out colour.
                if pixel[0] >= 0xEF and pixel[1] <= 0x10 and pixel[2] >= 0xEF:
                    pixel = (0xEE, 0x11, 0xEE)
                row.append(pixel)
            pixels.append(row)
        return pixels


FACES = {
    # The built-in face: a dark slate dial for the light grey hands every
    # clock starts with.
    os.path.join("clock", "face143.bmp"): Face(
        dial_inner="#3A404B", dial_outer="#262A31", rim_light="#B8BEC6", rim_dark="#4C5158",
        hour_tick="#DDE1E6", minute_tick="#8A919B", hour_width=2.5, quarter_width=4.0),
    # Graphite: brushed dark graphite, white ticks, a recessed day window
    # below the centre (DateX 76, DateY 100).
    os.path.join("Skins", "Graphite.bmp"): Face(
        dial_inner="#2B2C30", dial_outer="#18191B", rim_light="#A7A9AE", rim_dark="#35363A",
        hour_tick="#ECECEC", minute_tick="#75767B", hour_width=3.0, quarter_width=5.0,
        date_box=(72, 97, 96, 116), date_fill="#0C0C0E", date_border="#5A5B60", grain=0.035),
    # Meadow: a pale green dial in a dark green rim, the day window at three
    # o'clock (DateX 106, DateY 75).
    os.path.join("Skins", "Meadow.bmp"): Face(
        dial_inner="#F4F7EA", dial_outer="#D5E3BE", rim_light="#8DB36B", rim_dark="#3A5A29",
        hour_tick="#2F4F2A", minute_tick="#8CA27A", hour_width=3.0, quarter_width=4.0,
        date_box=(103, 73, 127, 92), date_fill="#FFFFFF", date_border="#6F8F58"),
}


def main():
    for name, face in FACES.items():
        path = os.path.join(RES, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_bmp(path, face.render())
        print("wrote", os.path.relpath(path, RES))


if __name__ == "__main__":
    main()
