#!/usr/bin/env python3
"""Types Alt with letters into the editor's dialogs on the X display a test
started, at once as a fast typist does: saves the document under a new
name through File > Save As, where Alt+N takes the keys to the name box
and Alt+F and Alt+A mark nothing, then looks for a word of the document
in the Find dialog with Alt+Q (nothing) and Alt+N ("Fi&nd what:") among
its letters, and closes the dialog, which keeps the word in the settings.

drive_alt_letters.py <program> <document> <result file>
The result file holds "saved as <title>" with the window's title after
the save, then "find closed"; the program is ended when done. Each wait is
for something the display shows, with a bound."""
import os
import sys
import time

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, answer_boxes, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402


def type_at_once(display, keys):
    """Each key is a key name or (modifier, ..., key name); all go out
    before the program has taken the first."""
    for key in keys:
        _press_and_release(display, key)
    display.x11.XFlush(display.dpy)


def type_at_pace(display, keys, pace_ms):
    """As a typist types them, pace_ms milliseconds from one key to the
    next: each key (and each modifier) held down for half of it, and up for
    the other half. A pace of 0 is all at once."""
    if pace_ms <= 0:
        type_at_once(display, keys)
        return
    half = pace_ms / 2000.0
    press = display.xtst.XTestFakeKeyEvent
    for key in keys:
        names = key if isinstance(key, tuple) else (key,)
        events = [(name, 1) for name in names] + [(name, 0) for name in reversed(names)]
        for name, down in events:
            press(display.dpy, display.code(name), down, 0)
            display.x11.XFlush(display.dpy)
            time.sleep(half)


def _press_and_release(display, key):
    press = display.xtst.XTestFakeKeyEvent
    names = key if isinstance(key, tuple) else (key,)
    modifiers, name = names[:-1], names[-1]
    for modifier in modifiers:
        press(display.dpy, display.code(modifier), 1, 0)
    press(display.dpy, display.code(name), 1, 0)
    press(display.dpy, display.code(name), 0, 0)
    for modifier in reversed(modifiers):
        press(display.dpy, display.code(modifier), 0, 0)


def letters(word):
    return [letter.encode() for letter in word]


ALT = b'Alt_L'
CTRL = b'Control_L'
SHIFT = b'Shift_L'


def has_keys(focus, title):
    """The window of that title, once it is shown and has the keys."""
    window = wait_for(lambda: window_id(title))
    if window is None or wait_for(lambda: focus.window() == window) is None:
        return None
    return window


def other_document(title):
    """The title of the editor's window once it shows another document."""
    for shown in shown_windows():
        if shown[0].endswith(' - Zef Edit') and shown[0] != title:
            return shown[0]
    return None


def main():
    program, document, result = sys.argv[1:4]
    name = os.path.basename(program)
    title = os.path.basename(document) + ' - Zef Edit'
    saved_title = 'renamed.duv - Zef Edit'
    display = Display()
    focus = Focus(display)
    display.rest_pointer_away()
    with running([program, document], result) as lines:
        if not answer_boxes(display, name, title) or has_keys(focus, title) is None:
            lines.append('the main window never had the keys: %s' % shown_windows())
            return
        type_at_once(display, [(ALT, b'f'), b'a'])
        if has_keys(focus, 'Save As') is None:
            lines.append('Save As never had the keys: %s' % shown_windows())
            return
        type_at_once(display, [(ALT, b'n'), (CTRL, b'a')] + letters('re') + [(ALT, b'f'), (ALT, b'a')] +
                     letters('named') + [b'Return'])
        saved = wait_for(lambda: other_document(title))
        lines.append('saved as %s' % saved)
        if saved != saved_title or has_keys(focus, saved_title) is None:
            return
        type_at_once(display, [(CTRL, b'f')])
        if has_keys(focus, 'Find') is None:
            lines.append('Find never had the keys: %s' % shown_windows())
            return
        # Enter finds the word in the document, and the dialog's list
        # keeps it; Escape closes the dialog. (A word not found leaves a
        # box titled Find up, and the dialog with it.)
        type_at_once(display, letters('kaff') + [(ALT, b'q')] + letters('ee') + [(ALT, b'n'), b'Return', b'Escape'])
        if wait_for(lambda: window_id('Find') is None) is None:
            lines.append('Find stayed: %s' % shown_windows())
            return
        lines.append('find closed')


if __name__ == '__main__':
    main()
