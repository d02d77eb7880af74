#!/usr/bin/env python3
"""Types the main window's shortcut Ctrl+O into the termbase program with
its toolbar docked, then floating (a double-click on the toolbar's
gripper floats it), then floating after a click into the main window:
each time the Open dialog should show with the keys, and Escape closes it.

drive_bar_shortcuts.py <program> <result file> [<termbase>]
The result file holds a line per case: "<case>: Open shown", or what
happened instead. The program starts on the termbase where one is named,
else with none open; it is ended when done. Each wait is for something
the display shows, with a bound."""
import ctypes
import os
import sys

# The editor's drivers hold what driving a program takes; they are read
# from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'editor', 'tests'))
from drive_alt_letters import CTRL, has_keys, type_at_once  # noqa: E402
from drive_program import Display, geometry, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402

TITLE = 'Zef TermBase'
OPEN = 'Open'


def main_title(termbase):
    """The title of the program's window, once it is shown: naming the
    termbase, where one is opened."""
    for shown in shown_windows():
        if shown[0].startswith(TITLE) and (termbase is None or shown[0].endswith('/' + os.path.basename(termbase))):
            return shown[0]
    return None


class Pixels:
    """The colours a window shows, read from the display."""

    def __init__(self, display):
        self.display = display
        x11 = display.x11
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetPixel.restype = ctypes.c_ulong
        x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]

    def columns(self, window, width, height):
        """The window's left columns, each a list of pixels top down."""
        all_planes, z_pixmap = 0xffffffff, 2
        image = self.display.x11.XGetImage(self.display.dpy, window, 0, 0, width, height, all_planes, z_pixmap)
        if not image:
            return None
        return [[self.display.x11.XGetPixel(image, x, y) for y in range(height)] for x in range(width)]


def gripper(pixels, window, height):
    """The middle of the docked toolbar's gripper in the window (its two
    raised lines, light left and dark right, down the bar's left end), or
    None where the window shows none."""
    width = 12
    columns = pixels.columns(window, width, height)
    if columns is None:
        return None
    light, dark, shortest = 0xffffff, 0x808080, 12
    for x in range(width - 2):
        run = 0
        for y in range(height):
            if columns[x][y] == light and columns[x + 2][y] == dark:
                run += 1
                continue
            if run >= shortest:
                return x + 1, y - run // 2
            run = 0
    return None


def double_click(display, x, y):
    press = display.xtst.XTestFakeButtonEvent
    display.xtst.XTestFakeMotionEvent(display.dpy, -1, x, y, 0)
    for _ in range(2):
        press(display.dpy, 1, 1, 0)
        press(display.dpy, 1, 0, 0)
    display.x11.XFlush(display.dpy)


def float_toolbar(display, pixels, title):
    """Double-clicks the gripper; true once the main window shows it no more.
    A busy program may not have painted it yet: it is waited for."""
    window = window_id(title)
    place = geometry(title)
    if window is None or place is None:
        return False
    height = min(place[3], 200)
    at = wait_for(lambda: gripper(pixels, window, height))
    if at is None:
        return False
    double_click(display, place[0] + at[0], place[1] + at[1])
    return wait_for(lambda: gripper(pixels, window, height) is None) is not None


def shortcut_opens(display, focus, title):
    """Ctrl+O shows the Open dialog with the keys; Escape closes it and
    the main window has the keys again."""
    type_at_once(display, [(CTRL, b'o')])
    if has_keys(focus, OPEN) is None:
        return False
    type_at_once(display, [b'Escape'])
    return wait_for(lambda: window_id(OPEN) is None) is not None and has_keys(focus, title) is not None


def main():
    program, result = sys.argv[1:3]
    arguments = sys.argv[3:4]
    display = Display()
    focus = Focus(display)
    pixels = Pixels(display)
    display.rest_pointer_away()
    folder = os.path.dirname(os.path.abspath(result))
    # The display's file dialog keeps its settings in the test's folder,
    # not in the user's.
    with running([program] + arguments, result, cwd=folder, env=dict(os.environ, XDG_CONFIG_HOME=folder)) as lines:
        title = wait_for(lambda: main_title(arguments[0] if arguments else None))
        if title is None or has_keys(focus, title) is None:
            lines.append('the main window never had the keys: %s' % shown_windows())
            return
        cases = ['docked', 'floating', 'floating, after a click into the main window']
        for case in cases:
            if case == 'floating' and not float_toolbar(display, pixels, title):
                lines.append('the toolbar did not float: %s' % shown_windows())
                return
            if case.endswith('main window'):
                x, y, w, h = geometry(title)
                display.click(x + w // 2, y + h - 40)
            lines.append('%s: %s' % (case, 'Open shown' if shortcut_opens(display, focus, title) else 'no Open'))


if __name__ == '__main__':
    main()
