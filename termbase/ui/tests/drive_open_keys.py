#!/usr/bin/env python3
"""Types a termbase's name right after the keys that open the termbase
program's Open dialog, in one burst as a fast typist does, before the
display can have made the dialog active: Ctrl+O, the name and Enter open
the first termbase; Alt+B, O (TermBase > Open), the name and Enter the
second. Each round opens both. The program starts in the termbases'
folder, where its Open dialog starts.

drive_open_keys.py <program> <first termbase> <second termbase> <rounds> <result file>
The result file holds "opened <name>" with the termbase's file name that
the window's title shows after each opening; the program is ended when done. Each wait is for something the
display shows, with a bound."""
import os
import sys

# The editor's drivers hold what driving a program takes; they are read
# from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'editor', 'tests'))
from drive_alt_letters import ALT, CTRL, has_keys, type_at_once  # noqa: E402
from drive_file_dialog_keys import typed  # noqa: E402
from drive_program import Display, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for  # noqa: E402

TITLE = 'Zef TermBase'


def main_title():
    """The title of the program's window, once it is shown."""
    for shown in shown_windows():
        if shown[0].startswith(TITLE):
            return shown[0]
    return None


def shows(name):
    """The window's title names the termbase of that file name."""
    title = main_title()
    return title is not None and title.startswith(TITLE + ' - ') and title.endswith('/' + name)


def main():
    program, first, second, rounds, result = sys.argv[1:6]
    display = Display()
    focus = Focus(display)
    display.rest_pointer_away()
    # The display's file dialog keeps its settings beside the termbases,
    # not in the user's folder.
    folder = os.path.dirname(os.path.abspath(first))
    with running([program], result, cwd=folder, env=dict(os.environ, XDG_CONFIG_HOME=folder)) as lines:
        if has_keys(focus, TITLE) is None:
            lines.append('the main window never had the keys: %s' % shown_windows())
            return
        openers = [[(CTRL, b'o')], [(ALT, b'b'), b'o']]
        for _ in range(int(rounds)):
            for opener, termbase in zip(openers, [first, second]):
                name = os.path.basename(termbase)
                type_at_once(display, opener + typed(name) + [b'Return'])
                if wait_for(lambda: shows(name)) is None or has_keys(focus, main_title()) is None:
                    lines.append('opened %s: %s' % (main_title(), shown_windows()))
                    return
                lines.append('opened %s' % name)


if __name__ == '__main__':
    main()
