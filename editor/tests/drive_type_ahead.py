#!/usr/bin/env python3
"""Types ahead into the editor on the X display a test started: with the
caret in the first segment's translation, Ctrl+G, a segment number and
Enter go before the display can have made Go To active, in one burst as a
fast typist's (pace 0) or at a typist's pace, that many milliseconds from
one key to the next. At a pace, the display is busy while they go, as
a loaded one is: Go To comes after the last of them, not between. Once
Go To is gone again, a word is typed where it left the caret, and the
document is saved.

drive_type_ahead.py <program> <document> <segment> <word> <result file> [pace]
The result file holds "saved" once the document was written; the program
is ended when done. Each wait is for something the display shows or the
file system holds, with a bound."""
import os
import subprocess
import sys

# The shared driver is read from the source tree, which it leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, answer_boxes, geometry, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402
from drive_alt_letters import CTRL, type_at_pace  # noqa: E402

GO_TO = 'Go To...'


def made(title):
    """A top-level window with this title exists, shown or not."""
    out = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    return '"%s"' % title in out


def main_window_with_keys(display, focus, program, title, lines):
    """The main window's id once the start-up boxes are answered and it has
    the keys, with a click into the translation pane (the right one of the
    two document panes at the top); None, said in lines, when it never has."""
    if not answer_boxes(display, os.path.basename(program), title):
        lines.append('the main window did not show: %s' % shown_windows())
        return None
    frame = window_id(title)
    if frame is None or wait_for(lambda: focus.window() == frame) is None:
        lines.append('the main window never had the keys')
        return None
    x, y, w, h = geometry(title)
    display.click(x + w * 3 // 4, y + h // 3)
    return frame


def saved_since(document, written, lines):
    """The document was written after that time of its last writing; else
    the lines say what was shown instead."""
    if wait_for(lambda: os.stat(document).st_mtime_ns != written) is None:
        lines.append('the document was not saved: %s' % shown_windows())
        return False
    return True


def main():
    program, document, segment, word, result = sys.argv[1:6]
    pace = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    title = os.path.basename(document) + ' - Zef Edit'
    with running([program, document], result) as lines:
        display = Display()
        focus = Focus(display)
        frame = main_window_with_keys(display, focus, program, title, lines)
        if frame is None:
            return
        # Ctrl+Home takes the caret to the first segment.
        display.key(b'Home', with_ctrl=True)

        keys = [(CTRL, b'g')] + [digit.encode() for digit in segment] + [b'Return']
        if pace > 0:
            with display.busy():
                type_at_pace(display, keys, pace)
        else:
            type_at_pace(display, keys, pace)
        # Enter took Go To away again, and the main window has the keys.
        if wait_for(lambda: made(GO_TO) and window_id(GO_TO) is None and focus.window() == frame) is None:
            lines.append('Go To did not come, or stayed: %s' % shown_windows())
            return
        written = os.stat(document).st_mtime_ns
        for letter in word:
            display.key(letter.encode())
        display.key(b's', with_ctrl=True)
        if saved_since(document, written, lines):
            lines.append('saved')


if __name__ == '__main__':
    main()
