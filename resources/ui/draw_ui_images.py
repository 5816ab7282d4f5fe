#!/usr/bin/env python3
"""Draws the pictures of KXAuthor's main window and writes them as PNG files below images/:
the 17 icons of the teaching-material tree (bitmaps/<resource>.png, 16 x 15), one picture per
toolbar button (toolbar/<command id>.png, 16 x 15), the buttons of the answer form and of the
Property Jump window (bitmaps/<caption><state>.png), the program's icon and the two pictures
of the online indicator (icons/<resource>.png).

Run it again after changing a drawing; the pictures are kept in the repository, so the build
needs neither this script nor an image library. PNGs are written by the small encoder below
(zlib and struct of the standard library)."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")

W, H = 16, 15
CLEAR = (0, 0, 0, 0)

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
SILVER = (192, 192, 192, 255)
DARK = (64, 64, 64, 255)
NAVY = (0, 0, 128, 255)
BLUE = (40, 90, 200, 255)
SKY = (120, 180, 240, 255)
RED = (200, 30, 30, 255)
GREEN = (20, 140, 40, 255)
LIME = (120, 200, 80, 255)
YELLOW = (250, 210, 60, 255)
ORANGE = (230, 140, 30, 255)
PURPLE = (130, 60, 170, 255)
TEAL = (0, 128, 128, 255)
BROWN = (150, 90, 40, 255)
PAPER = (255, 255, 245, 255)

# A 3 x 5 pixel font for the letters the pictures carry.
FONT = {
    "A": ["010", "101", "111", "101", "101"],
    "B": ["110", "101", "110", "101", "110"],
    "D": ["110", "101", "101", "101", "110"],
    "F": ["111", "100", "110", "100", "100"],
    "H": ["101", "101", "111", "101", "101"],
    "I": ["111", "010", "010", "010", "111"],
    "K": ["101", "110", "100", "110", "101"],
    "L": ["100", "100", "100", "100", "111"],
    "M": ["101", "111", "111", "101", "101"],
    "P": ["110", "101", "110", "100", "100"],
    "Q": ["010", "101", "101", "110", "011"],
    "T": ["111", "010", "010", "010", "010"],
    "U": ["101", "101", "101", "101", "111"],
    "W": ["101", "101", "111", "111", "101"],
    "X": ["101", "101", "010", "101", "101"],
    "x": ["000", "101", "010", "101", "000"],
    "2": ["110", "001", "010", "100", "111"],
    "?": ["110", "001", "010", "000", "010"],
    "<": ["001", "010", "100", "010", "001"],
    ">": ["100", "010", "001", "010", "100"],
    "/": ["001", "001", "010", "100", "100"],
}


class Canvas:
    def __init__(self, width=W, height=H):
        self.width, self.height = width, height
        self.pixels = [[CLEAR] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def box(self, x0, y0, x1, y1, inside, edge=BLACK):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, edge)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5:
                    self.put(x, y, colour)

    def text(self, x, y, letters, colour, scale=1):
        for letter in letters:
            for row, bits in enumerate(FONT[letter]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                  y + row * scale + scale - 1, colour)
            x += 4 * scale


def write_png(canvas, relative):
    raw = bytearray()
    for row in canvas.pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    path = os.path.join(OUT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---- Shared shapes --------------------------------------------------------------------------

def page(c, x0=3, y0=1, x1=12, y1=14, colour=PAPER):
    """A sheet with a folded corner."""
    c.box(x0, y0, x1, y1, colour)
    for i in range(3):
        c.put(x1 - i, y0, CLEAR)
        c.put(x1, y0 + i, CLEAR)
    c.line(x1 - 3, y0, x1 - 3, y0 + 3, BLACK)
    c.line(x1 - 3, y0 + 3, x1, y0 + 3, BLACK)
    c.line(x1 - 3, y0, x1, y0 + 3, BLACK)


def text_lines(c, x0, x1, ys, colour=GREY):
    for y in ys:
        c.line(x0, y, x1, y, colour)


def folder(c, colour=YELLOW, open_=False):
    c.box(1, 3, 6, 5, colour)
    c.box(1, 4, 14, 13, colour)
    if open_:
        for i, y in enumerate(range(7, 14)):
            c.line(3 + i // 3, y, 15 - (6 - i) // 3, y, ORANGE)
        c.line(3, 7, 15, 7, BLACK)
        c.line(3, 7, 1, 13, BLACK)
        c.line(15, 7, 14, 13, BLACK)


def picture(c, x0=1, y0=2, x1=14, y1=13):
    c.box(x0, y0, x1, y1, SKY)
    c.disc(x1 - 3, y0 + 3, 1.5, YELLOW)
    for i in range(x0 + 1, x1):
        top = y1 - 1 - max(0, 5 - abs(i - (x0 + 5)))
        c.line(i, top, i, y1 - 1, GREEN)


def speaker(c, x=2, colour=NAVY):
    c.fill(x, 5, x + 2, 9, colour)
    for i in range(4):
        c.line(x + 3 + i, 5 - i, x + 3 + i, 9 + i, colour)
    c.line(x + 9, 4, x + 10, 7, colour)
    c.line(x + 10, 7, x + 9, 10, colour)
    c.line(x + 11, 2, x + 12, 7, colour)
    c.line(x + 12, 7, x + 11, 12, colour)


def database(c, colour=TEAL):
    c.fill(2, 3, 11, 12, colour)
    c.line(2, 3, 2, 12, BLACK)
    c.line(11, 3, 11, 12, BLACK)
    for x in range(3, 11):
        c.put(x, 2, BLACK)
        c.put(x, 13, BLACK)
        c.put(x, 4, BLACK)
    c.put(2, 2, CLEAR)


def arrow(c, direction, colour=BLUE, cx=8, cy=7):
    """A thick arrow pointing up, down, left or right."""
    if direction in ("up", "down"):
        sign = -1 if direction == "up" else 1
        for i in range(5):
            y = cy + sign * (4 - i)
            c.line(cx - i, y, cx + i, y, colour)
        c.fill(cx - 1, min(cy, cy - sign * 5), cx + 1, max(cy, cy - sign * 5), colour)
    else:
        sign = -1 if direction == "left" else 1
        for i in range(5):
            x = cx + sign * (4 - i)
            c.line(x, cy - i, x, cy + i, colour)
        c.fill(min(cx, cx - sign * 5), cy - 1, max(cx, cx - sign * 5), cy + 1, colour)


def curved_arrow(c, back):
    """Undo (back) or redo: an arrow that turns round."""
    def put(x, y):
        c.put(x if back else 15 - x, y, BLUE)

    for x in range(5, 11):
        put(x, 4)
        put(x, 5)
    for x, y in ((11, 5), (12, 6), (13, 7), (13, 8), (12, 9), (11, 10), (12, 7), (12, 8), (11, 9)):
        put(x, y)
    for x in range(6, 11):
        put(x, 10)
        put(x, 11)
    for i in range(4):
        for y in range(4 - i, 6 + i):
            put(1 + i, y)


def magnifier(c):
    c.disc(6, 6, 4, BLACK)
    c.disc(6, 6, 3, SKY)
    c.line(9, 9, 13, 13, BROWN)
    c.line(10, 9, 14, 13, BROWN)


def globe(c, cx=7, cy=7, r=6):
    c.disc(cx, cy, r, BLUE)
    c.disc(cx - 1, cy - 1, 2, LIME)
    c.disc(cx + 2, cy + 2, 2, LIME)
    c.line(cx - r, cy, cx + r, cy, SKY)
    c.line(cx, cy - r, cx, cy + r, SKY)


def clipboard(c):
    c.box(2, 2, 12, 14, BROWN)
    c.box(4, 4, 10, 13, PAPER)
    c.box(5, 1, 9, 3, SILVER)


# ---- Tree icons (bitmap resources by ItemKind, and 177 for a click-answer figure) ------------

def icon_root(c):  # the material: a closed book
    c.box(2, 1, 13, 13, NAVY)
    c.fill(4, 3, 11, 5, SKY)
    c.fill(3, 13, 13, 14, PAPER)
    c.frame(2, 13, 13, 14, BLACK)


def icon_unit(c):  # an indent: a folder
    folder(c)


def icon_question(c):  # a question: a red "?" on a sheet
    page(c)
    c.text(5, 3, "?", RED, 2)


def icon_comment(c):  # an explanation: a sheet of text
    page(c)
    text_lines(c, 5, 10, (5, 7, 9, 11))


def icon_sentence(c):  # a question text: a sheet with "Q"
    page(c, colour=(235, 245, 255, 255))
    c.text(5, 6, "Q", BLUE)
    text_lines(c, 5, 10, (4, 12))


def icon_answer(c):  # an answer: a check mark in a box
    c.box(1, 1, 13, 13, WHITE)
    for i, (x, y) in enumerate([(3, 7), (4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5), (12, 4)]):
        c.put(x, y, RED)
        c.put(x, y - 1, RED)


def icon_image(c):  # a figure: a landscape
    picture(c)


def icon_animation(c):  # a movie: a film strip
    c.box(1, 1, 14, 13, DARK)
    for y in (2, 5, 8, 11):
        c.put(2, y, WHITE)
        c.put(13, y, WHITE)
    c.fill(4, 3, 11, 11, SKY)
    for i in range(4):
        c.line(6 + i, 5 + i // 2, 6 + i, 9 - i // 2, RED)


def icon_hint(c):  # a hint: a light bulb
    c.disc(7, 5, 4, YELLOW)
    c.frame(5, 9, 9, 12, GREY)
    c.fill(6, 10, 8, 12, SILVER)
    c.line(6, 13, 8, 13, DARK)
    c.put(6, 4, WHITE)


def icon_line(c):  # a line break: a return arrow
    c.line(12, 2, 12, 9, BLUE)
    c.line(11, 2, 11, 9, BLUE)
    c.line(4, 9, 12, 9, BLUE)
    c.line(4, 10, 12, 10, BLUE)
    for i in range(4):
        c.line(1 + i, 9 - i, 1 + i, 10 + i, BLUE)


def icon_horizon(c):  # a horizontal rule
    text_lines(c, 2, 13, (3, 11), SILVER)
    c.fill(1, 6, 14, 8, GREY)
    c.line(1, 6, 14, 6, WHITE)
    c.line(1, 8, 14, 8, DARK)


def icon_sound(c):  # a sound: a loudspeaker
    speaker(c, 1)


def icon_html(c):  # HTML: "</>"
    c.box(0, 2, 15, 12, WHITE, ORANGE)
    c.text(1, 5, "<", ORANGE)
    c.text(6, 5, "/", BLACK)
    c.text(11, 5, ">", ORANGE)


def icon_link(c):  # a hyperlink: a globe with a chain
    globe(c, 6, 6, 5)
    c.frame(8, 9, 12, 11, DARK)
    c.frame(11, 11, 15, 13, DARK)


def icon_control(c):  # a control: a push button with a cursor
    c.box(1, 3, 12, 10, SILVER)
    c.line(2, 4, 11, 4, WHITE)
    c.line(2, 9, 11, 9, GREY)
    for i in range(6):
        c.line(10, 7 + i, 10 + i, 7 + i, BLACK)
    c.line(11, 9, 13, 13, BLACK)


def icon_kxafile(c):  # an inserted document: a sheet with "K"
    page(c, colour=(255, 240, 220, 255))
    c.text(6, 6, "K", BROWN)


def icon_click_answer(c):  # a figure of a click answer: a landscape with a red target
    picture(c)
    c.frame(3, 4, 9, 10, RED)
    c.line(6, 5, 6, 9, RED)
    c.line(4, 7, 8, 7, RED)


TREE_ICONS = {
    132: icon_root, 133: icon_unit, 136: icon_question, 138: icon_comment, 139: icon_sentence,
    140: icon_answer, 141: icon_image, 142: icon_animation, 143: icon_hint, 154: icon_line,
    178: icon_horizon, 204: icon_sound, 232: icon_html, 233: icon_link, 234: icon_control,
    235: icon_kxafile, 177: icon_click_answer,
}


# ---- Toolbar buttons ----------------------------------------------------------------------------

def tb_new(c):
    page(c, colour=WHITE)


def tb_new_wizard(c):
    page(c, colour=WHITE)
    c.line(1, 14, 8, 7, BROWN)
    c.line(2, 14, 9, 7, BROWN)
    for x, y in ((9, 5), (11, 7), (10, 3), (13, 5)):
        c.put(x, y, ORANGE)
    c.put(10, 6, YELLOW)


def tb_open(c):
    folder(c, open_=True)


def tb_save(c):
    c.box(1, 1, 14, 14, NAVY)
    c.box(4, 2, 11, 7, WHITE)
    c.fill(5, 10, 10, 14, SILVER)
    c.fill(8, 11, 9, 13, NAVY)


def tb_save_p2p(c):
    c.box(0, 3, 6, 8, SKY, DARK)
    c.box(9, 3, 15, 8, SKY, DARK)
    c.line(3, 9, 3, 12, DARK)
    c.line(12, 9, 12, 12, DARK)
    c.line(3, 12, 12, 12, RED)
    c.line(3, 13, 12, 13, RED)


def tb_save_web(c):
    page(c, 5, 0, 15, 13, WHITE)
    globe(c, 5, 9, 5)


def tb_save_web_ftp(c):
    globe(c, 6, 8, 6)
    arrow(c, "up", RED, 12, 6)


def tb_open_db(c):
    database(c)
    arrow(c, "up", ORANGE, 12, 7)


def tb_save_db(c):
    database(c)
    arrow(c, "down", ORANGE, 12, 7)


def tb_undo(c):
    curved_arrow(c, True)


def tb_redo(c):
    curved_arrow(c, False)


def tb_copy(c):
    page(c, 1, 0, 9, 10, WHITE)
    page(c, 6, 4, 14, 14, WHITE)


def tb_paste(c):
    clipboard(c)
    text_lines(c, 5, 9, (6, 8, 10))


def tb_paste_clipboard(c):
    clipboard(c)
    picture(c, 5, 6, 13, 13)


def tb_move_up(c):
    arrow(c, "up")


def tb_move_down(c):
    arrow(c, "down")


def tb_level_up(c):
    arrow(c, "left", GREEN)


def tb_level_down(c):
    arrow(c, "right", GREEN)


def tb_delete(c):
    for d in range(-1, 2):
        c.line(3 + d, 2, 12 + d, 12, RED)
        c.line(12 + d, 2, 3 + d, 12, RED)


def tb_prev(c):
    page(c, 5, 1, 14, 14, WHITE)
    for i in range(5):
        c.line(1 + i, 7 - i, 1 + i, 7 + i, BLUE)


def tb_next(c):
    page(c, 1, 1, 10, 14, WHITE)
    for i in range(5):
        c.line(14 - i, 7 - i, 14 - i, 7 + i, BLUE)


def tb_preview(c):
    c.box(0, 1, 15, 13, WHITE, NAVY)
    c.fill(1, 2, 14, 3, NAVY)
    magnifier_small(c)


def magnifier_small(c):
    c.disc(7, 8, 3, BLACK)
    c.disc(7, 8, 2, SKY)
    c.line(9, 10, 12, 12, BROWN)


def tb_auto_preview(c):
    tb_preview(c)
    c.text(1, 5, "A", RED)


def tb_play_sound(c):
    speaker(c, 1, GREEN)


def tb_question_layout(c):
    c.box(1, 1, 14, 14, WHITE)
    c.text(3, 3, "Q", RED)
    text_lines(c, 8, 12, (3, 5, 7), GREY)
    text_lines(c, 3, 12, (10, 12), GREY)


def tb_context_help(c):
    for i in range(7):
        c.line(1, 1 + i, 1 + i, 1 + i, BLACK)
    c.line(3, 7, 5, 11, BLACK)
    c.text(8, 4, "?", BLUE, 2)


def tb_capture(c):
    c.box(0, 1, 15, 11, WHITE, DARK)
    for x in range(2, 14, 2):
        c.put(x, 3, RED)
        c.put(x, 9, RED)
    for y in range(3, 10, 2):
        c.put(2, y, RED)
        c.put(13, y, RED)
    c.fill(5, 12, 10, 13, DARK)


def tb_scanner(c):
    c.box(0, 6, 15, 12, SILVER, DARK)
    c.line(1, 8, 14, 8, GREEN)
    page(c, 3, 0, 12, 6, WHITE)


def tb_cloze(c):
    page(c, colour=WHITE)
    text_lines(c, 5, 10, (5, 9), GREY)
    c.line(5, 7, 10, 7, RED)
    c.line(5, 11, 8, 11, RED)


def tb_bold(c):
    c.text(4, 2, "B", BLACK, 2)


def tb_italic(c):
    for i, x in enumerate((9, 9, 8, 8, 7, 7, 6, 6, 5, 5)):
        c.put(x + 1, 2 + i, BLACK)
        c.put(x, 2 + i, BLACK)
    c.line(7, 2, 12, 2, BLACK)
    c.line(3, 11, 8, 11, BLACK)


def tb_underline(c):
    c.text(4, 1, "U", BLACK, 2)
    c.line(2, 13, 13, 13, BLACK)


def tb_color_on(c):
    c.text(4, 0, "A", BLACK, 2)
    c.fill(1, 11, 14, 14, RED)


def tb_color(c):
    c.disc(7, 7, 6, (230, 220, 190, 255))
    c.disc(4, 5, 1.2, RED)
    c.disc(8, 3, 1.2, BLUE)
    c.disc(11, 6, 1.2, GREEN)
    c.disc(9, 10, 1.2, YELLOW)
    c.disc(5, 9, 1, WHITE)


def align(kind):
    def draw(c):
        widths = (12, 8, 12, 8, 12)
        for i, w in enumerate(widths):
            y = 2 + i * 2 + (1 if i else 0)
            if kind == "left":
                x0 = 2
            elif kind == "centre":
                x0 = 8 - w // 2
            elif kind == "right":
                x0 = 14 - w
            else:  # standard: all lines full
                x0, w = 2, 12
            c.line(x0, y, x0 + w - 1, y, BLACK)
    return draw


def tb_script_standard(c):
    c.text(4, 4, "x", BLACK, 2)


def tb_superscript(c):
    c.text(1, 5, "x", BLACK, 2)
    c.text(10, 1, "2", BLUE)


def tb_subscript(c):
    c.text(1, 2, "x", BLACK, 2)
    c.text(10, 9, "2", BLUE)


def image_effect(where):
    def draw(c):
        picture(c, 1, 3, 8, 11)
        ys = {"standard": (), "top": (3, 5), "middle": (6, 8), "bottom": (9, 11)}[where]
        text_lines(c, 10, 14, ys, BLACK)
        if where == "standard":
            text_lines(c, 1, 14, (13,), BLACK)
    return draw


def tb_line_break(c):
    icon_line(c)
    text_lines(c, 1, 8, (3, 5), GREY)


TOOLBAR = {
    57600: tb_new, 32842: tb_new_wizard, 57601: tb_open, 57603: tb_save, 32826: tb_save_p2p,
    32771: tb_save_web, 32813: tb_save_web_ftp, 32949: tb_open_db, 32948: tb_save_db,
    32822: tb_undo, 32823: tb_redo, 32824: tb_copy, 32825: tb_paste, 32896: tb_paste_clipboard,
    32783: tb_move_up, 32784: tb_move_down, 32785: tb_level_up, 32786: tb_level_down,
    32828: tb_delete, 32835: tb_prev, 32836: tb_next, 32789: tb_preview, 32790: tb_auto_preview,
    32845: tb_play_sound, 32898: tb_question_layout, 57669: tb_context_help,
    # The insert toolbar shows the tree's icons of the kinds it inserts.
    32772: icon_unit, 32773: icon_question, 32775: icon_comment, 32776: icon_sentence,
    32778: icon_image, 32779: icon_animation, 32817: icon_sound, 32780: icon_hint,
    32818: icon_html, 32819: icon_link, 32820: icon_control, 32815: icon_line,
    32816: icon_horizon, 32843: tb_capture, 32925: tb_scanner, 32827: tb_cloze,
    # The format toolbar.
    32856: tb_bold, 32857: tb_italic, 32858: tb_underline, 32859: tb_color_on, 32860: tb_color,
    32871: align("standard"), 32853: align("left"), 32854: align("centre"), 32855: align("right"),
    32876: tb_script_standard, 32874: tb_superscript, 32875: tb_subscript,
    32886: image_effect("standard"), 32887: image_effect("top"), 32888: image_effect("middle"),
    32889: image_effect("bottom"), 32872: tb_line_break,
}


# ---- The answer form's buttons, named by their captions ("U": the picture of the button up) --

def btn_match(c):  # matching: the rows of two groups joined
    for y in (3, 7, 11):
        c.disc(2.5, y + 0.5, 1.5, BLUE)
        c.disc(13.5, y + 0.5, 1.5, GREEN)
    c.line(4, 3, 11, 11, BLACK)
    c.line(4, 7, 11, 3, BLACK)
    c.line(4, 11, 11, 7, BLACK)


def btn_turn(c):  # order choice: three boxes in a row with an arrow beneath
    for x in (1, 6, 11):
        c.box(x, 1, x + 3, 5, PAPER)
    arrow(c, "right", BLUE, 10, 10)


def btn_rect(c):  # click areas: a figure with a red area on it
    picture(c)
    c.frame(4, 4, 10, 9, RED)


def balloon(c):
    c.box(1, 1, 14, 10, PAPER)
    c.line(4, 11, 4, 13, BLACK)
    c.line(4, 13, 7, 10, BLACK)


def btn_c_explanation(c):  # comments on or off: a balloon with a check mark
    balloon(c)
    c.line(4, 5, 6, 7, GREEN)
    c.line(6, 7, 11, 3, GREEN)


def btn_explanation(c):  # the comments: a balloon with text
    balloon(c)
    text_lines(c, 3, 12, (4, 7), BLACK)


ANSWER_BUTTONS = {
    "IDB_MATCH": btn_match, "IDB_TURN": btn_turn, "IDB_RECT": btn_rect,
    "IDB_C_EXPLANATION": btn_c_explanation, "IDB_EXPLANATION": btn_explanation,
}


# ---- The Property Jump window's buttons: four pictures each, by their captions followed by U
# (up), D (down), F (focused) and X (disabled) ----------------------------------------------

JUMP_W, JUMP_H = 24, 22


def jump_button(direction, state):
    c = Canvas(JUMP_W, JUMP_H)
    c.box(0, 0, JUMP_W - 1, JUMP_H - 1, SILVER, DARK)
    light, shade = (GREY, WHITE) if state == "D" else (WHITE, GREY)
    c.line(1, 1, JUMP_W - 2, 1, light)
    c.line(1, 1, 1, JUMP_H - 2, light)
    c.line(1, JUMP_H - 2, JUMP_W - 2, JUMP_H - 2, shade)
    c.line(JUMP_W - 2, 1, JUMP_W - 2, JUMP_H - 2, shade)
    shift = 1 if state == "D" else 0
    colour = GREY if state == "X" else BLUE
    cx, cy = 11 + shift, 10 + shift
    for i in range(6):
        x = cx - 3 + i if direction == "back" else cx + 3 - i
        c.line(x, cy - i, x, cy + i, colour)
    stem = range(cx + 3, cx + 8) if direction == "back" else range(cx - 7, cx - 2)
    for x in stem:
        c.line(x, cy - 2, x, cy + 2, colour)
    if state == "X":  # engraved: a white copy one pixel right and down under the grey arrow
        for y in range(JUMP_H - 1, 0, -1):
            for x in range(JUMP_W - 1, 0, -1):
                if c.pixels[y - 1][x - 1] == GREY and c.pixels[y][x] == SILVER and 3 <= x <= JUMP_W - 4:
                    c.put(x, y, WHITE)
    if state == "F":  # the focus frame inside the face
        for x in range(3, JUMP_W - 3, 2):
            c.put(x, 3, BLACK)
            c.put(x, JUMP_H - 4, BLACK)
        for y in range(3, JUMP_H - 3, 2):
            c.put(3, y, BLACK)
            c.put(JUMP_W - 4, y, BLACK)
    return c


JUMP_BUTTONS = {"IDB_BACK": "back", "IDB_NEXT": "next"}


def program_icon():
    """Icon 128 of the program: a blue book with "KX" on its cover and white pages below."""
    c = Canvas(32, 32)
    c.box(4, 2, 27, 26, NAVY)
    c.fill(6, 4, 25, 6, SKY)
    c.fill(5, 26, 27, 29, PAPER)
    c.frame(4, 26, 27, 29, BLACK)
    text_lines(c, 6, 25, (27, 28), SILVER)
    c.text(8, 10, "K", WHITE, 2)
    c.text(17, 10, "X", YELLOW, 2)
    c.line(7, 22, 24, 22, SKY)
    return c


def online_icon(lit):
    """The online indicator of the status bar: a small lamp, lit or dark."""
    c = Canvas(10, 10)
    c.disc(4.5, 4.5, 4, DARK)
    c.disc(4.5, 4.5, 3, LIME if lit else GREEN)
    if lit:
        c.put(3, 3, WHITE)
    return c


def main():
    for resource, draw in TREE_ICONS.items():
        c = Canvas()
        draw(c)
        write_png(c, "bitmaps/%d.png" % resource)
    for command, draw in TOOLBAR.items():
        c = Canvas()
        draw(c)
        write_png(c, "toolbar/%d.png" % command)
    for caption, draw in ANSWER_BUTTONS.items():
        c = Canvas()
        draw(c)
        write_png(c, "bitmaps/%sU.png" % caption)
    for caption, direction in JUMP_BUTTONS.items():
        for state in "UDFX":
            write_png(jump_button(direction, state), "bitmaps/%s%s.png" % (caption, state))
    write_png(program_icon(), "icons/128.png")
    write_png(online_icon(True), "icons/207.png")
    write_png(online_icon(False), "icons/208.png")


if __name__ == "__main__":
    main()
