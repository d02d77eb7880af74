#!/usr/bin/env python3
"""Draws the termbase program's toolbar strip (16 x 15 images, 24-bit BMP).

Run from this folder to rewrite toolbar.bmp. One image per toolbar slot that
is not a separator, in the toolbar's order (the filter combo's slot too)."""
import importlib.util
import os

# The drawing helpers and the strip writer are the editor's.
HERE = os.path.dirname(os.path.abspath(__file__))
_found = importlib.util.spec_from_file_location('editor_bitmaps', os.path.join(HERE, '..', 'K63Subst', 'make_bitmaps.py'))
_editor = importlib.util.module_from_spec(_found)
_found.loader.exec_module(_editor)
FACE, INK, PAPER, BLUE = _editor.FACE, _editor.INK, _editor.PAPER, _editor.BLUE
YELLOW, RED, GREEN, GREY = _editor.YELLOW, _editor.RED, _editor.GREEN, _editor.GREY
page, lines, write_strip = _editor.page, _editor.lines, _editor.write_strip
# The images both programs' toolbars share.
open_base, cut, copy, paste, save_concept = _editor.open_doc, _editor.cut, _editor.copy, _editor.paste, _editor.save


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


if __name__ == '__main__':
    write_strip(os.path.join(HERE, 'toolbar.bmp'), TOOLBAR)
