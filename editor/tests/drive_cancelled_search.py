#!/usr/bin/env python3
"""Gives up a concordance search in the editor on the X display a test
started: with the caret in a segment's translation and nothing selected,
F7 opens the search dialog and Escape closes it. Once the dialog is gone
and the main window has the keys again, a word is typed where the caret
was, and the document is saved.

drive_cancelled_search.py <program> <document> <segment> <word> <result file>
The result file holds "saved" once the document was written, or what went
wrong (a concordance bar shown, the keys elsewhere); the program is ended
when done. Each wait is for something the display shows or the file system
holds, with a bound."""
import os
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402
from drive_type_ahead import made, main_window_with_keys  # noqa: E402

GO_TO = 'Go To...'
SEARCH = 'Concordance Search'


def bars():
    """The shown windows whose title names the search: its dialog, or the
    bar of its results, alone or in a frame of its own."""
    return [w for w in shown_windows() if w[0].startswith(SEARCH)]


def main():
    program, document, segment, word, result = sys.argv[1:6]
    title = os.path.basename(document) + ' - Zef Edit'
    with running([program, document], result) as lines:
        display = Display()
        focus = Focus(display)
        frame = main_window_with_keys(display, focus, program, title, lines)
        if frame is None:
            return
        # Go To takes the caret to a segment of plain text.
        display.burst([(b'g', True)] + [(digit.encode(), False) for digit in segment] + [(b'Return', False)])
        if wait_for(lambda: made(GO_TO) and window_id(GO_TO) is None and focus.window() == frame) is None:
            lines.append('Go To did not come, or stayed: %s' % shown_windows())
            return

        written = os.stat(document).st_mtime_ns
        display.key(b'F7')
        dialog = wait_for(lambda: window_id(SEARCH))
        if dialog is None or wait_for(lambda: focus.window() == dialog) is None:
            lines.append('the search dialog never had the keys: %s' % shown_windows())
            return
        display.key(b'Escape')
        if wait_for(lambda: window_id(SEARCH) is None and focus.window() == frame) is None:
            lines.append('the search dialog stayed, or the keys did not come back: %s' % shown_windows())
            return
        if bars():
            lines.append('a concordance window is shown: %s' % bars())
            return
        for letter in word:
            display.key(letter.encode())
        display.key(b's', with_ctrl=True)
        if wait_for(lambda: os.stat(document).st_mtime_ns != written) is None:
            lines.append('the document was not saved: %s' % shown_windows())
            return
        if bars():
            lines.append('a concordance window is shown: %s' % bars())
            return
        lines.append('saved')


if __name__ == '__main__':
    main()
