#!/usr/bin/env python3
"""Ends the termbase program on the X display a test started through its
menus' letters, typed at once as a fast typist does: Alt+T opens the
Tools menu, Escape closes it, and Alt+B, X chooses TermBase > Exit.

drive_menu_letters.py <program> <result file>
The result file holds "ended" when the program ended within the bound;
else the program is ended by the driver. Each wait is for something the
display shows, with a bound."""
import os
import subprocess
import sys

# The editor's drivers hold what driving a program takes; they are read
# from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'editor', 'tests'))
from drive_alt_letters import ALT, has_keys, type_at_once  # noqa: E402
from drive_program import Display, shown_windows  # noqa: E402
from drive_start_keys import BOUND_SECONDS, Focus  # noqa: E402


def type_until_ended(command, title, keys, result):
    """Starts the program, types the keys at once as soon as its window of
    that title has the keys, and writes whether the program ended."""
    display = Display()
    focus = Focus(display)
    display.rest_pointer_away()
    lines = []
    child = subprocess.Popen(command)
    try:
        if has_keys(focus, title) is None:
            lines.append('the main window never had the keys: %s' % shown_windows())
            return
        type_at_once(display, keys)
        try:
            child.wait(BOUND_SECONDS)
            lines.append('ended')
        except subprocess.TimeoutExpired:
            lines.append('still running: %s' % shown_windows())
    finally:
        with open(result, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        if child.poll() is None:
            child.terminate()
            child.wait(10)


def main():
    program, result = sys.argv[1:3]
    type_until_ended([program], 'Zef TermBase', [(ALT, b't'), b'Escape', b'Escape', (ALT, b'b'), b'x'], result)


if __name__ == '__main__':
    main()
