#!/usr/bin/env python3
"""A concordance search in the editor on the X display a test started, with
the caret in a segment's translation and nothing selected: F7 opens the
search dialog, and Escape gives it up, or the words looked for and Enter,
typed at once, run it and show the bar of its hits. Once the dialog is
gone and the main window has the keys again, a word is typed where the
caret was, and the document is saved.

drive_cancelled_search.py <program> <document> <segment> <word> <result file>
                          [<words looked for> <argument>...]
Without words looked for the search is given up; the arguments (a memory
to open) go to the program. The result file holds "saved" once the
document was written, or what went wrong (a concordance bar shown or not
shown, the keys elsewhere); the program is ended when done. Each wait is
for something the display shows or the file system holds, with a bound."""
import os
import re
import subprocess
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402
from drive_type_ahead import main_window_with_keys  # noqa: E402

GO_TO = 'Go To...'
SEARCH = 'Concordance Search'


def bars():
    """The shown windows whose title names the search: its dialog, or the
    bar of its results, alone or in a frame of its own."""
    return [w for w in shown_windows() if w[0].startswith(SEARCH)]


def search_bars():
    """The shown windows holding the search's hits (their title counts them)."""
    return [w for w in bars() if w[0].startswith(SEARCH + ' (')]


def user_time(window):
    """The time of the last user action a window gave its manager as it
    mapped (_NET_WM_USER_TIME, on the window it names for it if any): 0
    asks not to be made active. None when it gave none."""
    def read(window, name):
        out = subprocess.run(['xprop', '-id', str(window), name], capture_output=True, text=True).stdout
        found = re.search(r'[=#]\s*(0x[0-9a-f]+|\d+)$', out.strip())
        return int(found.group(1), 0) if found else None
    return read(read(window, '_NET_WM_USER_TIME_WINDOW') or window, '_NET_WM_USER_TIME')


def caret_to_segment(display, focus, frame, segment, lines):
    """Go To takes the caret to a segment of plain text (its own keys typed
    ahead are another test's: here it has the keys first), and the main
    window has the keys again; else the lines say what was shown instead."""
    display.key(b'g', with_ctrl=True)
    go_to = wait_for(lambda: window_id(GO_TO))
    if go_to is None or wait_for(lambda: focus.window() == go_to) is None:
        lines.append('Go To never had the keys: %s' % shown_windows())
        return False
    display.burst([(digit.encode(), False) for digit in segment] + [(b'Return', False)])
    if wait_for(lambda: window_id(GO_TO) is None and focus.window() == frame) is None:
        lines.append('Go To did not come, or stayed: %s' % shown_windows())
        return False
    return True


def main():
    program, document, segment, word, result = sys.argv[1:6]
    looked_for = sys.argv[6] if len(sys.argv) > 6 else None
    title = os.path.basename(document) + ' - Zef Edit'
    with running([program] + sys.argv[7:] + [document], result) as lines:
        display = Display()
        focus = Focus(display)
        frame = main_window_with_keys(display, focus, program, title, lines)
        if frame is None:
            return
        if not caret_to_segment(display, focus, frame, segment, lines):
            return

        written = os.stat(document).st_mtime_ns
        display.key(b'F7')
        dialog = wait_for(lambda: window_id(SEARCH))
        if dialog is None or wait_for(lambda: focus.window() == dialog) is None:
            lines.append('the search dialog never had the keys: %s' % shown_windows())
            return
        if looked_for is None:
            display.key(b'Escape')
        else:
            display.burst([(letter.encode(), False) for letter in looked_for] + [(b'Return', False)])
        if wait_for(lambda: window_id(SEARCH) is None and focus.window() == frame) is None:
            lines.append('the search dialog stayed, or the keys did not come back: %s' % shown_windows())
            return
        if looked_for is not None:
            if wait_for(search_bars) is None:
                lines.append('no bar of hits shows: %s' % shown_windows())
                return
            # Whether a manager makes a window active as it maps can turn
            # on timing; asked for no activation, none does.
            bar = window_id(search_bars()[0][0])
            if bar is None or user_time(bar) != 0:
                lines.append('the bar asked its manager for the activation (user time %s)'
                             % (None if bar is None else user_time(bar)))
                return
        if looked_for is None and bars():
            lines.append('a concordance window is shown: %s' % bars())
            return
        # The words typed next, as a fast typist types them, while the bar
        # may still be coming up.
        display.burst([(letter.encode(), False) for letter in word] + [(b's', True)])
        if wait_for(lambda: os.stat(document).st_mtime_ns != written) is None:
            lines.append('the document was not saved: %s' % shown_windows())
            return
        if looked_for is None and bars():
            lines.append('a concordance window is shown: %s' % bars())
            return
        lines.append('saved')


if __name__ == '__main__':
    main()
