#!/usr/bin/env python3
"""Draws the pictures of the About box's page (images/about/logo.png, 86 x 59, the maker's
logo; images/about/product.png, 296 x 160, the product picture) and the splash screen's
picture (images/bitmaps/281.png, bitmap resource 281), with the canvas and PNG writer of draw_ui_images.py.

Run it again after changing a drawing; the pictures are kept in the repository."""

from draw_ui_images import Canvas, write_png

NAVY = (0, 0, 128, 255)
WHITE = (255, 255, 255, 255)
GOLD = (230, 180, 40, 255)
SKY = (120, 180, 240, 255)


def gradient(c, top, bottom):
    for y in range(c.height):
        t = y / max(1, c.height - 1)
        colour = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        c.fill(0, y, c.width - 1, y, colour)


def frame(c, colour):
    c.fill(0, 0, c.width - 1, 0, colour)
    c.fill(0, c.height - 1, c.width - 1, c.height - 1, colour)
    c.fill(0, 0, 0, c.height - 1, colour)
    c.fill(c.width - 1, 0, c.width - 1, c.height - 1, colour)


def logo():
    c = Canvas(86, 59)
    c.fill(0, 0, 85, 58, NAVY)
    c.disc(20, 29, 14, GOLD)
    c.text(40, 20, "TX", WHITE, 4)
    return c


def product(width, height, scale):
    c = Canvas(width, height)
    gradient(c, (20, 40, 120), (120, 180, 240))
    frame(c, NAVY)
    letters = "KXA"
    x = (width - len(letters) * 4 * scale) // 2
    y = (height - 5 * scale) // 2
    c.text(x + scale // 2, y + scale // 2, letters, NAVY, scale)
    c.text(x, y, letters, WHITE, scale)
    c.fill(x, y + 6 * scale, x + len(letters) * 4 * scale - scale, y + 6 * scale + scale // 2, GOLD)
    return c


def main():
    write_png(logo(), "about/logo.png")
    write_png(product(296, 160, 14), "about/product.png")
    write_png(product(400, 240, 20), "bitmaps/281.png")


if __name__ == "__main__":
    main()
