#!/usr/bin/env python3
"""Draws the support images that published pages use and writes them beside this script.

Run it again after changing a drawing; the images are kept in the repository, so the build
needs neither this script nor an image library. GIFs are written by the small encoder below;
the one JPEG goes through cjpeg (Debian's libjpeg-turbo-progs)."""

import math
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, width, height, background=(255, 255, 255)):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, test, colour):
        for y in range(self.height):
            for x in range(self.width):
                if test(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour


def write_gif(canvas, name, transparent=None):
    """GIF89a with a global colour table; LZW codes stay at 9 bits by clearing often."""
    colours = []
    index = {}
    for row in canvas.pixels:
        for c in row:
            if c not in index:
                index[c] = len(colours)
                colours.append(c)
    assert len(colours) <= 256, name
    table = colours + [(0, 0, 0)] * (256 - len(colours))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", canvas.width, canvas.height, 0xF7, 0, 0)
    for r, g, b in table:
        out += bytes((r, g, b))
    if transparent is not None:
        out += bytes((0x21, 0xF9, 4, 1, 0, 0, index[transparent], 0))
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, canvas.width, canvas.height, 0)
    clear, end = 256, 257
    codes = [clear]
    run = 0
    for row in canvas.pixels:
        for c in row:
            codes.append(index[c])
            run += 1
            if run == 254:  # before the table would grow past 9-bit codes
                codes.append(clear)
                run = 0
    codes.append(end)
    bits = 0
    nbits = 0
    data = bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out.append(8)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3B"
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


def write_jpeg(canvas, name):
    ppm = b"P6 %d %d 255\n" % (canvas.width, canvas.height)
    ppm += bytes(v for row in canvas.pixels for c in row for v in c)
    jpeg = subprocess.run(["cjpeg", "-quality", "85", "-optimize"], input=ppm, capture_output=True, check=True).stdout
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(jpeg)


WHITE = (255, 255, 255)
CLEAR = (254, 254, 253)  # the transparent colour of the icons
RED = (214, 40, 40)
BLUE = (30, 80, 180)
NAVY = (20, 40, 100)
GREY = (120, 120, 120)
LIGHT = (226, 234, 246)


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out ** 2


def stroke(x0, y0, x1, y1, width):
    def test(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return test


def correct_mark():  # 〇: a red ring
    c = Canvas(32, 32, CLEAR)
    c.fill(ring(16, 16, 14, 9.5), RED)
    write_gif(c, "KXAMaru.gif", CLEAR)


def wrong_mark():  # ×: a blue cross
    c = Canvas(32, 32, CLEAR)
    c.fill(stroke(5, 5, 27, 27, 5), BLUE)
    c.fill(stroke(27, 5, 5, 27, 5), BLUE)
    write_gif(c, "KXABatu.gif", CLEAR)


def sound_icon():  # a loudspeaker with two sound waves
    c = Canvas(32, 32, CLEAR)
    c.fill(lambda x, y: 4 <= x <= 10 and 12 <= y <= 20, NAVY)
    c.fill(lambda x, y: 10 <= x <= 17 and abs(y - 16) <= (x - 10) * 0.9 + 4, NAVY)
    for r in (6, 10):
        c.fill(lambda x, y, r=r: ring(17, 16, r + 1.2, r - 0.2)(x, y) and x > 19 and abs(y - 16) < r * 0.8, NAVY)
    write_gif(c, "KXASound.gif", CLEAR)


def spacer(name, w, h):
    write_gif(Canvas(w, h, CLEAR), name, CLEAR)


def bar(name, w, h, top, bottom):
    c = Canvas(w, h)
    for y in range(h):
        t = y / max(1, h - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(w):
            c.put(x, y, colour)
    write_gif(c, name)


def header_logo():  # the band at the head of a page: a dark gradient with a light stripe
    c = Canvas(240, 40)
    for y in range(40):
        for x in range(240):
            t = x / 239
            c.put(x, y, (round(20 + 40 * t), round(40 + 60 * t), round(100 + 90 * t)))
    c.fill(lambda x, y: 33 <= y <= 35, LIGHT)
    c.fill(ring(20, 17, 11, 7), WHITE)
    c.fill(stroke(15, 17, 19, 22, 3), WHITE)
    c.fill(stroke(19, 22, 27, 11, 3), WHITE)
    write_gif(c, "rogonhed1.gif")


def small_logo():
    c = Canvas(11, 11, CLEAR)
    c.fill(ring(5.5, 5.5, 5.5, 0), NAVY)
    c.fill(ring(5.5, 5.5, 2.5, 0), WHITE)
    write_gif(c, "Log11.gif", CLEAR)


def close_button():
    c = Canvas(16, 16, GREY)
    c.fill(lambda x, y: 1 <= x <= 15 and 1 <= y <= 15, (236, 236, 236))
    c.fill(stroke(4.5, 4.5, 11.5, 11.5, 2), (60, 60, 60))
    c.fill(stroke(11.5, 4.5, 4.5, 11.5, 2), (60, 60, 60))
    write_gif(c, "close2.gif")


def background_texture():
    c = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            v = 244 + round(4 * math.sin(x / 5.0) * math.cos(y / 7.0))
            c.put(x, y, (v, v, min(255, v + 6)))
    write_jpeg(c, "g871.jpg")


if __name__ == "__main__":
    correct_mark()
    wrong_mark()
    sound_icon()
    spacer("supecer1815.gif", 18, 15)
    spacer("supecer1818.gif", 18, 18)
    header_logo()
    bar("ige231.gif", 231, 4, (60, 100, 190), (20, 40, 100))
    bar("ige62.gif", 62, 4, (200, 60, 60), (120, 20, 20))
    bar("ige741.gif", 741, 2, (160, 170, 190), (120, 130, 150))
    small_logo()
    close_button()
    background_texture()
