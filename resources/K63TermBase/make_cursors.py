#!/usr/bin/env python3
"""Draws the termbase program's link cursor (a pointing hand, 32 x 32, a
".cur" file with an alpha channel and its hot spot on the finger tip).

Run from this folder to rewrite cursors/*.cur."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The hand, one string per row: '#' outline, 'o' fill, '.' clear.
HAND = [
    "......##........",
    ".....#oo#.......",
    ".....#oo#.......",
    ".....#oo#.......",
    ".....#oo#.......",
    ".....#oo###.....",
    ".....#oo#oo###..",
    ".....#oo#oo#oo##",
    "..##.#oo#oo#oo#o#",
    ".#oo##oooooooo#o#",
    ".#ooo#oooooooooo#",
    "..#oo#oooooooooo#",
    "..#ooooooooooooo#",
    "...#oooooooooooo#",
    "...#ooooooooooo#.",
    "....#oooooooooo#.",
    "....#ooooooooo#..",
    ".....#oooooooo#..",
    ".....##########..",
]
HOT_SPOT = (6, 0)


def write_cursor(path, rows, hot_spot, size=32):
    """A one-image ".cur" file: 32-bit pixels (BGRA, bottom-up) and the
    1-bit AND mask, both of size x size."""
    colours = {'#': (0, 0, 0, 255), 'o': (255, 255, 255, 255)}
    pixels = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        row = rows[y] if y < len(rows) else ''
        mask_bits = 0
        for x in range(size):
            ch = row[x] if x < len(row) else '.'
            r, g, b, a = colours.get(ch, (0, 0, 0, 0))
            pixels += bytes((b, g, r, a))
            mask_bits = (mask_bits << 1) | (0 if a else 1)
        row_bytes = mask_bits.to_bytes(size // 8, 'big')
        mask += row_bytes + bytes(-len(row_bytes) % 4)  # rows end on 4-byte bounds
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, hot_spot[0], hot_spot[1], len(image), 6 + 16)
    with open(path, 'wb') as out:
        out.write(directory + entry + image)


if __name__ == '__main__':
    os.makedirs(os.path.join(HERE, 'cursors'), exist_ok=True)
    write_cursor(os.path.join(HERE, 'cursors', 'link_hand.cur'), HAND, HOT_SPOT)
