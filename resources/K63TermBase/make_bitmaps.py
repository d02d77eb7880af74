#!/usr/bin/env python3
"""Draws the termbase program's toolbar strip (16 x 15 images, 24-bit BMP).

Run from this folder to rewrite toolbar.bmp. One image per toolbar slot that
is not a separator, in the toolbar's order (the filter combo's slot too)."""
import struct

W, H = 16, 15
FACE = (240, 240, 240)
INK = (40, 40, 40)
PAPER = (255, 255, 255)
BLUE = (40, 90, 190)
YELLOW = (230, 190, 60)
RED = (190, 50, 40)
GREEN = (40, 140, 60)
GREY = (150, 150, 150)


class Image:
    def __init__(self):
        self.px = [[FACE] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def page(img, x0=3, y0=1, x1=12, y1=13):
    img.fill(x0, y0, x1, y1, PAPER)
    img.frame(x0, y0, x1, y1, INK)


def lines(img, x0, x1, ys, c=GREY):
    for y in ys:
        img.line(x0, y, x1, y, c)


def plus(img, x, y, c=GREEN):
    img.fill(x - 2, y, x + 2, y, c)
    img.fill(x, y - 2, x, y + 2, c)
    img.fill(x - 2, y + 1, x + 2, y + 1, c)
    img.fill(x + 1, y - 2, x + 1, y + 2, c)


def cross(img, x, y, c=RED):
    for d in range(-2, 3):
        img.dot(x + d, y + d, c)
        img.dot(x + d + 1, y + d, c)
        img.dot(x + d, y - d, c)
        img.dot(x + d + 1, y - d, c)


def card(img):
    img.fill(1, 3, 12, 12, PAPER)
    img.frame(1, 3, 12, 12, INK)
    lines(img, 3, 10, (6, 9), BLUE)


def new_base(img):
    page(img, 2, 1, 11, 13)
    lines(img, 4, 9, (4, 6, 8))
    plus(img, 11, 11)


def open_base(img):
    img.fill(1, 4, 13, 12, YELLOW)
    img.frame(1, 4, 13, 12, INK)
    img.fill(1, 3, 6, 4, YELLOW)
    img.frame(1, 2, 6, 4, INK)


def close_base(img):
    page(img, 2, 1, 11, 13)
    lines(img, 4, 9, (4, 6, 8))
    cross(img, 11, 10)


def funnel(img, c=BLUE):
    for y in range(2, 7):
        img.line(1 + (y - 2), y, 12 - (y - 2), y, c)
    img.fill(5, 7, 8, 12, c)


def filter_slot(img):
    funnel(img)


def refresh_filter(img):
    funnel(img)
    img.line(10, 13, 14, 13, GREEN)
    img.line(14, 13, 14, 9, GREEN)
    img.line(14, 9, 12, 11, GREEN)
    img.line(14, 9, 15, 11, GREEN)


def undo(img):
    img.line(4, 5, 10, 5, BLUE)
    img.line(10, 5, 12, 7, BLUE)
    img.line(12, 7, 12, 10, BLUE)
    img.line(12, 10, 10, 12, BLUE)
    img.line(10, 12, 6, 12, BLUE)
    img.line(1, 5, 4, 2, BLUE)
    img.line(1, 5, 4, 8, BLUE)
    img.line(2, 5, 4, 5, BLUE)


def cut(img):
    img.line(4, 1, 9, 8, INK)
    img.line(11, 1, 6, 8, INK)
    img.frame(3, 9, 6, 12, RED)
    img.frame(9, 9, 12, 12, RED)


def copy(img):
    page(img, 1, 1, 8, 10)
    page(img, 6, 4, 13, 13)
    lines(img, 8, 11, (7, 9, 11))


def paste(img):
    img.fill(2, 2, 11, 13, YELLOW)
    img.frame(2, 2, 11, 13, INK)
    img.fill(5, 1, 8, 3, GREY)
    page(img, 7, 6, 14, 14)


def delete(img):
    cross(img, 7, 7)
    cross(img, 7, 8)


def find(img):
    img.frame(2, 2, 9, 9, BLUE)
    img.fill(3, 3, 8, 8, PAPER)
    img.line(9, 9, 13, 13, INK)
    img.line(10, 9, 14, 13, INK)


def add_concept(img):
    card(img)
    plus(img, 12, 11)


def save_concept(img):
    img.fill(2, 1, 13, 13, BLUE)
    img.frame(2, 1, 13, 13, INK)
    img.fill(4, 2, 11, 6, PAPER)
    img.fill(5, 9, 10, 13, GREY)


def delete_concept(img):
    card(img)
    cross(img, 12, 11)


def add_language(img):
    img.fill(2, 2, 10, 10, BLUE)
    img.frame(2, 2, 10, 10, INK)
    img.line(2, 6, 10, 6, PAPER)
    img.line(6, 2, 6, 10, PAPER)
    plus(img, 12, 11)


def create_link(img):
    img.frame(1, 6, 7, 10, INK)
    img.frame(8, 4, 14, 8, INK)
    img.line(5, 7, 10, 7, BLUE)


def bar(img, x):
    img.fill(x, 3, x + 1, 11, INK)


def arrow(img, x, left):
    for d in range(5):
        y0, y1 = 7 - d, 7 + d
        xx = x + d if left else x - d
        img.line(xx, y0, xx, y1, BLUE)


def first(img):
    bar(img, 3)
    arrow(img, 5, True)
    arrow(img, 9, True)


def previous(img):
    arrow(img, 5, True)


def next_(img):
    arrow(img, 10, False)


def last(img):
    arrow(img, 6, False)
    arrow(img, 10, False)
    bar(img, 11)


def about(img):
    img.fill(5, 2, 10, 12, BLUE)
    img.fill(7, 3, 8, 4, PAPER)
    img.fill(7, 6, 8, 11, PAPER)


TOOLBAR = [new_base, open_base, close_base, filter_slot, refresh_filter, undo, cut, copy, paste, delete, find,
           add_concept, save_concept, delete_concept, add_language, create_link, first, previous, next_, last,
           about]


def write_strip(path, drawers):
    images = []
    for draw in drawers:
        img = Image()
        draw(img)
        images.append(img)
    width = W * len(images)
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        row = bytearray()
        for img in images:
            for x in range(W):
                r, g, b = img.px[y][x]
                row += bytes((b, g, r))
        row += b'\0' * (stride - len(row))
        data += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


if __name__ == '__main__':
    write_strip('toolbar.bmp', TOOLBAR)
