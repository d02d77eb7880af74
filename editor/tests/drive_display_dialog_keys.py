#!/usr/bin/env python3
"""Keys for the display's dialogs, typed at once as a fast typist does,
with the pointer resting off every window, so that the keys go only where
the program puts them. One case a run:

refused  Ctrl+O, a name that is not there and Enter: the dialog's box says
         so; Enter answers it: the dialog has the keys again.
print    Ctrl+P and Enter: the page is printed to a file in the program's
         folder (a PDF, the display's printer where no other is set up).
password Ctrl+Shift+N (New Translation Memory), the name of the memory
         locked.mdb in the program's folder and Enter, then its password
         and Enter: the password dialog that the dialog's OK shows takes
         the password, and a new memory replaces the locked one. The driver
         gives the memory its password first.

The keys go in one burst as a fast typist's (pace 0), or at a typist's
pace: that many milliseconds from one key to the next.

drive_display_dialog_keys.py <program> <document> <case> <result file> [pace]
The program runs in HOME. The result file holds "the dialog has the keys" or
"printed", or what was shown instead; the program is ended when done.
Each wait is for something the display shows, with a bound."""
import glob
import os
import re
import sqlite3
import subprocess
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_alt_letters import CTRL, SHIFT, has_keys, letters, type_at_pace  # noqa: E402
from drive_file_dialog_keys import SUFFIX, main_window_has_keys, typed  # noqa: E402
from drive_program import Display, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for  # noqa: E402


def titled(title):
    """The viewable top-level windows of that title, smallest first."""
    out = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        window = re.match(r'\s*(0x[0-9a-f]+) "(.*)": .*?(\d+)x(\d+)\+', line)
        if not window or window.group(2) != title:
            continue
        info = subprocess.run(['xwininfo', '-id', window.group(1)], capture_output=True, text=True).stdout
        if 'Map State: IsViewable' in info:
            found.append((int(window.group(3)) * int(window.group(4)), int(window.group(1), 16)))
    return [window for _, window in sorted(found)]


def box_over_dialog(title):
    """(title, box) once a box shows over the dialog of that title, with
    the same title. Other windows of the program may share a name with
    each other (its bars, as they are laid out): only the dialog's counts."""
    windows = titled(title)
    if len(windows) >= 2:
        return title, windows[0]
    return None


def refused(display, focus, lines, pace):
    type_at_pace(display, [(CTRL, b'o')] + typed('missing.duv') + [b'Return'], pace)
    shown = wait_for(lambda: box_over_dialog('Open'))
    if shown is None or wait_for(lambda: focus.window() == shown[1]) is None:
        lines.append('no box over the dialog: %s' % shown_windows())
        return
    type_at_pace(display, [b'Return'], pace)
    if wait_for(lambda: len(titled(shown[0])) == 1) is None:
        lines.append('the box stayed: %s' % shown_windows())
        return
    dialog = titled(shown[0])
    if not dialog or wait_for(lambda: focus.window() == dialog[0]) is None:
        lines.append('the keys with 0x%x, not the dialog: %s' % (focus.window(), shown_windows()))
        return
    lines.append('the dialog has the keys')


def printed(display, focus, lines, title, pace):
    pages = os.path.join(os.getcwd(), '*.pdf')
    before = set(glob.glob(pages))
    type_at_pace(display, [(CTRL, b'p'), b'Return'], pace)
    if wait_for(lambda: set(glob.glob(pages)) - before) is None:
        lines.append('nothing printed: %s' % shown_windows())
        return
    if has_keys(focus, title) is None:
        lines.append('printed, the keys not back: %s' % shown_windows())
        return
    lines.append('printed')


LOCKED = 'locked.mdb'
PASSWORD = 'secret'


def stored_password(password):
    """The number a memory keeps for its password: each character weighted
    by the square of its place in the low 24 bits, the length above."""
    total = sum(ord(letter) * (place + 1) ** 2 for place, letter in enumerate(password))
    return ((len(password) - 1) % 127 + 1) << 24 | (total & 0xFFFFFF)


def replaced(display, focus, lines, title, pace):
    memory = os.path.join(os.getcwd(), LOCKED)
    with sqlite3.connect(memory) as database:
        database.execute('UPDATE TMOptions SET ConceptID = ?', (stored_password(PASSWORD),))
    database.close()
    locked = os.stat(memory).st_ino
    type_at_pace(display, [(CTRL, SHIFT, b'n')] + typed(LOCKED) + [b'Return'] + letters(PASSWORD) + [b'Return'], pace)
    if wait_for(lambda: os.path.exists(memory) and os.stat(memory).st_ino != locked) is None:
        lines.append('the locked memory stayed: %s' % shown_windows())
        return
    if has_keys(focus, title) is None:
        lines.append('replaced, the keys not back: %s' % shown_windows())
        return
    lines.append('replaced')


def main():
    program, document, case, result = sys.argv[1:5]
    pace = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    title = os.path.basename(document) + SUFFIX
    # The display's dialogs keep their settings, and print, in the test's HOME.
    os.chdir(os.environ['HOME'])
    os.environ['XDG_CONFIG_HOME'] = os.path.dirname(os.path.abspath(document))
    display = Display()
    focus = Focus(display)
    display.rest_pointer_away()
    with running([program, document], result) as lines:
        if not main_window_has_keys(display, focus, program, title, lines):
            return
        # Answering the boxes rested it on them: off every window again.
        display.rest_pointer_away()
        if case == 'refused':
            refused(display, focus, lines, pace)
        elif case == 'password':
            replaced(display, focus, lines, title, pace)
        else:
            printed(display, focus, lines, title, pace)


if __name__ == '__main__':
    main()
