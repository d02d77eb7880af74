#!/usr/bin/env python3
"""Draws the editor's own icon (16 x 16 ".ico" with an alpha channel): a
source page behind its translation, with the termbase program's icon writer.

Run from this folder to rewrite editor.ico."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_found = importlib.util.spec_from_file_location('make_icons', os.path.join(HERE, '..', 'K63TermBase', 'make_icons.py'))
icons = importlib.util.module_from_spec(_found)
_found.loader.exec_module(icons)
bmp = icons.bmp


def editor(img):
    bmp.page(img, 0, 0, 9, 11)
    bmp.lines(img, 2, 7, (3, 5, 7))
    bmp.page(img, 6, 4, 15, 15)
    img.fill(7, 5, 14, 6, bmp.BLUE)
    bmp.lines(img, 8, 13, (9, 11, 13), bmp.INK)


if __name__ == '__main__':
    icons.write_icon(os.path.join(HERE, 'editor.ico'), editor)
