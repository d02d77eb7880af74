#!/usr/bin/env python3
"""Ends the termbase program on the X display a test started by Alt+F4
alone, as soon as its main window has the keys: no click first, whatever
control has the keys.

drive_alt_f4.py <program> <result file> <termbase>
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


def main():
    program, result, termbase = sys.argv[1:4]
    title = os.path.basename(termbase) + ' - Zef TermBase'
    display = Display()
    focus = Focus(display)
    lines = []
    child = subprocess.Popen([program, termbase])
    try:
        if has_keys(focus, title) is None:
            lines.append('the main window never had the keys: %s' % shown_windows())
            return
        type_at_once(display, [(ALT, b'F4')])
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


if __name__ == '__main__':
    main()
