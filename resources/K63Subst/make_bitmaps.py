#!/usr/bin/env python3
"""Draws the editor's toolbar strips (16 x 15 images, 24-bit BMP).

Run from this folder to rewrite toolbar.bmp and tmbar.bmp."""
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

FONT = {  # 5 x 7 capitals
    'B': ["1111 ", "1   1", "1   1", "1111 ", "1   1", "1   1", "1111 "],
    'I': [" 111 ", "  1  ", "  1  ", "  1  ", "  1  ", "  1  ", " 111 "],
    'U': ["1   1", "1   1", "1   1", "1   1", "1   1", "1   1", " 111 "],
    'A': [" 111 ", "1   1", "1   1", "11111", "1   1", "1   1", "1   1"],
    'T': ["11111", "  1  ", "  1  ", "  1  ", "  1  ", "  1  ", "  1  "],
    'M': ["1   1", "11 11", "1 1 1", "1   1", "1   1", "1   1", "1   1"],
    '?': [" 111 ", "1   1", "    1", "   1 ", "  1  ", "     ", "  1  "],
    'i': ["  1  ", "     ", " 11  ", "  1  ", "  1  ", "  1  ", " 111 "],
    '+': ["     ", "  1  ", "  1  ", "11111", "  1  ", "  1  ", "     "],
    'x': ["     ", "1   1", " 1 1 ", "  1  ", " 1 1 ", "1   1", "     "],
}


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

    def text(self, ch, x, y, c, bold=False, slant=False):
        for row, bits in enumerate(FONT[ch]):
            shift = (3 - row) // 2 if slant else 0
            for col, b in enumerate(bits):
                if b == '1':
                    self.dot(x + col + shift, y + row, c)
                    if bold:
                        self.dot(x + col + 1 + shift, y + row, c)


def page(img, x0=3, y0=1, x1=12, y1=13):
    img.fill(x0, y0, x1, y1, PAPER)
    img.frame(x0, y0, x1, y1, INK)


def lines(img, x0, x1, ys, c=GREY):
    for y in ys:
        img.line(x0, y, x1, y, c)


def new_doc(img):
    page(img)
    lines(img, 5, 10, (4, 6, 8, 10))


def open_doc(img):
    img.fill(1, 4, 13, 12, YELLOW)
    img.frame(1, 4, 13, 12, INK)
    img.fill(1, 3, 6, 4, YELLOW)
    img.frame(1, 2, 6, 4, INK)


def save(img):
    img.fill(2, 1, 13, 13, BLUE)
    img.frame(2, 1, 13, 13, INK)
    img.fill(4, 2, 11, 6, PAPER)
    img.fill(5, 9, 10, 13, GREY)


def printer(img):
    img.fill(4, 1, 11, 5, PAPER)
    img.frame(4, 1, 11, 5, INK)
    img.fill(1, 6, 14, 11, GREY)
    img.frame(1, 6, 14, 11, INK)
    img.fill(4, 10, 11, 13, PAPER)
    img.frame(4, 10, 11, 13, INK)


def preview(img):
    page(img, 2, 1, 10, 13)
    img.frame(8, 7, 12, 11, BLUE)
    img.line(12, 11, 14, 13, BLUE)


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


def brush(img):
    img.fill(6, 1, 9, 6, YELLOW)
    img.frame(6, 1, 9, 6, INK)
    img.fill(7, 7, 8, 13, RED)


def arrow_left(img):
    brush(img)
    img.line(1, 10, 5, 10, BLUE)
    img.line(1, 10, 3, 8, BLUE)
    img.line(1, 10, 3, 12, BLUE)


def arrow_right(img):
    brush(img)
    img.line(10, 10, 14, 10, BLUE)
    img.line(14, 10, 12, 8, BLUE)
    img.line(14, 10, 12, 12, BLUE)


def sync(img):
    page(img, 1, 1, 6, 13)
    page(img, 9, 1, 14, 13)
    img.line(3, 7, 12, 7, BLUE)


def letter(ch, **kw):
    def draw(img):
        img.text(ch, 5, 4, INK, **kw)
        if ch == 'U':
            img.line(4, 12, 11, 12, INK)
    return draw


def preview_tran(img):
    page(img)
    img.text('T', 5, 3, BLUE)


def spelling(img):
    img.text('A', 1, 1, INK)
    img.text('B', 7, 1, INK)
    img.line(4, 11, 6, 13, GREEN)
    img.line(6, 13, 12, 8, GREEN)


def about(img):
    img.fill(4, 2, 11, 12, BLUE)
    img.text('i', 5, 4, PAPER)


def help_ctx(img):
    img.line(1, 1, 1, 10, INK)
    img.line(1, 1, 7, 7, INK)
    img.text('?', 9, 5, BLUE)


def tm_open(img):
    open_doc(img)
    img.text('M', 5, 6, INK)


def tm_close(img):
    img.fill(2, 3, 13, 12, PAPER)
    img.frame(2, 3, 13, 12, INK)
    img.text('x', 5, 4, RED)


def tm_new(img):
    new_doc(img)
    img.text('+', 7, 7, GREEN)


def tm_update(img):
    img.fill(1, 4, 14, 12, GREY)
    img.frame(1, 4, 14, 12, INK)
    img.line(7, 1, 7, 9, GREEN)
    img.line(7, 9, 4, 6, GREEN)
    img.line(7, 9, 10, 6, GREEN)


def tm_apply(img):
    page(img)
    img.text('A', 5, 3, GREEN)


def tm_lookup(img):
    img.frame(2, 2, 9, 9, BLUE)
    img.line(9, 9, 13, 13, INK)
    img.line(10, 9, 14, 13, INK)


def tm_diff(img):
    page(img, 1, 1, 7, 13)
    page(img, 8, 1, 14, 13)
    lines(img, 3, 5, (4, 8, 10))
    lines(img, 10, 12, (4, 10))
    img.line(10, 6, 12, 6, RED)
    img.line(10, 8, 12, 8, RED)


STANDARD = [new_doc, open_doc, save, printer, preview, cut, copy, paste, brush, arrow_left, arrow_right, sync,
            letter('B', bold=True), letter('I', slant=True), letter('U'), preview_tran, spelling, about, help_ctx]
TM = [tm_open, tm_close, tm_new, tm_update, tm_apply, tm_lookup, tm_diff]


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
    write_strip('toolbar.bmp', STANDARD)
    write_strip('tmbar.bmp', TM)
