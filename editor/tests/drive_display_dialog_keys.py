#!/usr/bin/env python3
"""Keys for the display's dialogs, typed at once as a fast typist does,
with the pointer resting off every window, so that the keys go only where
the program puts them. One case a run:

refused  Ctrl+O, a name that is not there and Enter: the dialog's box says
         so; Enter answers it: the dialog has the keys again.
print    Ctrl+P and Enter: the page is printed to a file in the program's
         folder (a PDF, the display's printer where no other is set up).

drive_display_dialog_keys.py <program> <document> <case> <result file>
The program runs in HOME. The result file holds "the dialog has the keys" or
"printed", or what was shown instead; the program is ended when done.
Each wait is for something the display shows, with a bound."""
import glob
import os
import re
import subprocess
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_alt_letters import CTRL, has_keys, type_at_once  # noqa: E402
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


def refused(display, focus, lines):
    type_at_once(display, [(CTRL, b'o')] + typed('missing.duv') + [b'Return'])
    shown = wait_for(lambda: box_over_dialog('Open'))
    if shown is None or wait_for(lambda: focus.window() == shown[1]) is None:
        lines.append('no box over the dialog: %s' % shown_windows())
        return
    type_at_once(display, [b'Return'])
    if wait_for(lambda: len(titled(shown[0])) == 1) is None:
        lines.append('the box stayed: %s' % shown_windows())
        return
    dialog = titled(shown[0])
    if not dialog or wait_for(lambda: focus.window() == dialog[0]) is None:
        lines.append('the keys with 0x%x, not the dialog: %s' % (focus.window(), shown_windows()))
        return
    lines.append('the dialog has the keys')


def printed(display, focus, lines, title):
    type_at_once(display, [(CTRL, b'p'), b'Return'])
    if wait_for(lambda: glob.glob(os.path.join(os.getcwd(), '*.pdf'))) is None:
        lines.append('nothing printed: %s' % shown_windows())
        return
    if has_keys(focus, title) is None:
        lines.append('printed, the keys not back: %s' % shown_windows())
        return
    lines.append('printed')


def main():
    program, document, case, result = sys.argv[1:5]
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
            refused(display, focus, lines)
        else:
            printed(display, focus, lines, title)


if __name__ == '__main__':
    main()
