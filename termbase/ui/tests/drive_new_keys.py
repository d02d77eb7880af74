#!/usr/bin/env python3
"""Creates a termbase by keys typed ahead, with the pointer resting off
every window: Ctrl+N, the new termbase's name and Enter end the New dialog,
and the Enter typed right after answers the box that asks the new user's
name, which offers the login name. The termbase's structure is asked for
next. The keys go at a typist's pace (milliseconds from one key to the
next), or all at once as a fast typist's burst (pace 0).

drive_new_keys.py <program> <folder> <name> <result file> [pace]
The program starts in the folder, where its New dialog starts. The result
file holds "structure of <name>" once the Define Structure dialog shows
for the new termbase, or what was shown instead; the program is ended
when done. Each wait is for something the display shows, with a bound."""
import os
import sys

# The editor's drivers hold what driving a program takes; they are read
# from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'editor', 'tests'))
from drive_alt_letters import CTRL, has_keys, type_at_pace  # noqa: E402
from drive_file_dialog_keys import typed  # noqa: E402
from drive_program import Display, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402

TITLE = 'Zef TermBase'
STRUCTURE = 'Define Structure'


def main():
    program, folder, name, result = sys.argv[1:5]
    pace = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    display = Display()
    focus = Focus(display)
    display.rest_pointer_away()
    # The display's file dialog keeps its settings beside the termbases,
    # not in the user's folder.
    with running([program], result, cwd=folder, env=dict(os.environ, XDG_CONFIG_HOME=folder)) as lines:
        if has_keys(focus, TITLE) is None:
            lines.append('the main window never had the keys: %s' % shown_windows())
            return
        type_at_pace(display, [(CTRL, b'n')] + typed(name) + [b'Return', b'Return'], pace)
        if wait_for(lambda: window_id(STRUCTURE)) is None:
            lines.append('no structure asked for: %s' % shown_windows())
            return
        lines.append('structure of %s' % name)


if __name__ == '__main__':
    main()
