#!/usr/bin/env python3
"""Draws the termbase program's button icons (16 x 16, ".ico" files with an
alpha channel) with the editor's toolbar drawing helpers.

Run from this folder to rewrite icons/*.ico."""
import importlib.util
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
_found = importlib.util.spec_from_file_location('make_bitmaps', os.path.join(HERE, '..', 'K63Subst', 'make_bitmaps.py'))
bmp = importlib.util.module_from_spec(_found)
_found.loader.exec_module(bmp)
bmp.H = 16  # icons are square
CLEAR = bmp.FACE  # the face colour is where an icon is transparent


def information(img):
    img.fill(5, 1, 10, 14, bmp.BLUE)
    img.frame(5, 1, 10, 14, bmp.INK)
    img.text('i', 5, 4, bmp.PAPER, bold=True)


def arrow(img, down):
    for i in range(5):
        y = 5 + i if down else 10 - i
        img.line(3 + i, y, 12 - i, y, bmp.INK)


def hide_details(img):
    arrow(img, down=False)


def show_details(img):
    arrow(img, down=True)


def delete(img):
    for d in (0, 1):
        img.line(3 + d, 3, 12 + d, 12, bmp.RED)
        img.line(12 + d, 3, 3 + d, 12, bmp.RED)


def properties(img):
    bmp.page(img, 2, 1, 13, 14)
    for y in (4, 7, 10):
        img.fill(4, y, 5, y + 1, bmp.BLUE)
        img.line(7, y, 11, y, bmp.GREY)


def plus(img, x, y, c):
    img.fill(x, y + 2, x + 4, y + 2, c)
    img.fill(x + 2, y, x + 2, y + 4, c)


def add_synonym(img):
    bmp.page(img, 1, 3, 9, 14)
    bmp.lines(img, 3, 7, (6, 8, 10, 12))
    plus(img, 10, 1, bmp.GREEN)


def link(img):
    img.frame(1, 7, 6, 11, bmp.BLUE)
    img.frame(5, 9, 10, 13, bmp.BLUE)


def add_related(img):
    link(img)
    plus(img, 10, 1, bmp.GREEN)


def delete_related(img):
    link(img)
    img.fill(10, 3, 14, 3, bmp.RED)


def termbase(img):
    # The program's own icon: a card of terms with a blue heading.
    bmp.page(img, 1, 1, 14, 14)
    img.fill(2, 2, 13, 4, bmp.BLUE)
    bmp.lines(img, 3, 12, (7, 9, 11))


ICONS = {
    'termbase.ico': termbase,
    'information.ico': information,
    'hide_details.ico': hide_details,
    'delete.ico': delete,
    'show_details.ico': show_details,
    'properties.ico': properties,
    'add_synonym.ico': add_synonym,
    'add_related.ico': add_related,
    'delete_related.ico': delete_related,
}


def write_icon(path, draw):
    img = bmp.Image()
    draw(img)
    size = 16
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b = img.px[y][x]
            alpha = 0 if (r, g, b) == CLEAR else 255
            pixels += bytes((b, g, r, alpha))
    mask = bytes(4 * size)  # the alpha channel decides; the mask is all shown
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(header + entry + image)


if __name__ == '__main__':
    os.makedirs(os.path.join(HERE, 'icons'), exist_ok=True)
    for name, draw in ICONS.items():
        write_icon(os.path.join(HERE, 'icons', name), draw)
