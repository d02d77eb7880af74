#!/usr/bin/env python3
"""Starts the editor on the X display a test started, answers each of its
start-up boxes with Enter alone (the pointer stays off every window, so
the keys go where the program put the focus), then types Ctrl+G and writes
whether the Go To dialog opened.

drive_start_keys.py <program> <result file> <boxes> <argument>... <document>
The result file holds "boxes <n>", then "goto" when Go To opened; the
program is ended when done. Each wait is for something the display
shows (a window, the input focus), with a bound."""
import ctypes
import os
import re
import subprocess
import sys
import time

# The shared driver is read from the source tree, which it leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, running, shown_windows  # noqa: E402

# Long enough for a loaded machine; only a failing run waits this long.
BOUND_SECONDS = 60


def window_id(title):
    """The viewable top-level window with this title, or None. A window
    manager puts each one into a frame of its own: the whole tree is read."""
    out = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    for line in out.splitlines():
        # Unnamed windows show their class in quotes too: the name alone.
        found = re.match(r'\s*(0x[0-9a-f]+) "(.*)": ', line)
        if found and found.group(2) == title:
            info = subprocess.run(['xwininfo', '-id', found.group(1)], capture_output=True, text=True).stdout
            if 'Map State: IsViewable' in info:
                return int(found.group(1), 16)
    return None


class Focus:
    """The window that has the X input focus."""

    def __init__(self, display):
        self.display = display
        self.x11 = display.x11
        self.x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                            ctypes.POINTER(ctypes.c_int)]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    def window(self):
        focus = ctypes.c_ulong(0)
        revert = ctypes.c_int(0)
        self.x11.XSync(self.display.dpy, 0)
        self.x11.XGetInputFocus(self.display.dpy, ctypes.byref(focus), ctypes.byref(revert))
        return focus.value


def wait_for(condition):
    end = time.time() + BOUND_SECONDS
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return None


def main():
    program, result, boxes = sys.argv[1:4]
    arguments = sys.argv[4:]
    document = arguments[-1]
    name = os.path.basename(program)
    title = os.path.basename(document) + ' - Zef Edit'
    display = Display()
    focus = Focus(display)
    display.rest_pointer_away()
    with running([program] + arguments, result) as lines:
        answered = 0
        while answered < int(boxes):
            box = wait_for(lambda: window_id(name))
            if box is None:
                lines.append('no box %d: %s' % (answered + 1, shown_windows()))
                return
            # The box takes the keys once the display says so.
            if wait_for(lambda: focus.window() == box) is None:
                lines.append('box %d never had the keys' % (answered + 1))
                return
            display.key(b'Return')
            if wait_for(lambda: window_id(name) != box) is None:
                lines.append('box %d stayed after Enter' % (answered + 1))
                return
            answered += 1
        lines.append('boxes %d' % answered)
        frame = wait_for(lambda: window_id(title))
        if frame is None or wait_for(lambda: focus.window() == frame) is None:
            lines.append('the main window never had the keys: %s' % shown_windows())
            return
        display.key(b'g', with_ctrl=True)
        if wait_for(lambda: window_id('Go To...')) is not None:
            lines.append('goto')
            display.key(b'Escape')


if __name__ == '__main__':
    main()
