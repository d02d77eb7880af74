#!/usr/bin/env python3
"""Closes the editor's Find dialog with Escape and opens it again with
Ctrl+F on the X display a test started, the two keys typed at once as a
fast typist does (pace 0) or that many milliseconds apart.

drive_find_again.py <program> <document> <result file> [pace]
The result file holds "find open again" once a new Find dialog has the
keys; the program is ended when done. Each wait is for something the
display shows, with a bound."""
import os
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402
from drive_alt_letters import CTRL, has_keys, type_at_pace  # noqa: E402
from drive_type_ahead import main_window_with_keys  # noqa: E402

FIND = 'Find'


def main():
    program, document, result = sys.argv[1:4]
    pace = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    title = os.path.basename(document) + ' - Zef Edit'
    with running([program, document], result) as lines:
        display = Display()
        focus = Focus(display)
        if main_window_with_keys(display, focus, program, title, lines) is None:
            return
        type_at_pace(display, [(CTRL, b'f')], 0)
        first = has_keys(focus, FIND)
        if first is None:
            lines.append('Find never had the keys: %s' % shown_windows())
            return
        type_at_pace(display, [b'Escape', (CTRL, b'f')], pace)
        # Another Find window than the one Escape closed, with the keys.
        again = wait_for(lambda: window_id(FIND) not in (None, first) and focus.window() == window_id(FIND))
        if again is None:
            lines.append('Find did not open again: %s, the keys with %#x' % (shown_windows(), focus.window()))
            return
        lines.append('find open again')


if __name__ == '__main__':
    main()
