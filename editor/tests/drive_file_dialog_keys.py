#!/usr/bin/env python3
"""Types a name right after the keys that open a file dialog, before the
display can have made the dialog active: Alt+F, A (Save As), a new name
and Enter save the document under that name; Ctrl+O, the first document's
name and Enter open it again. Each round does both, under a name of its
own. The keys go in one burst as a fast typist's (pace 0), or at a
typist's pace: that many milliseconds from one key to the next.

drive_file_dialog_keys.py <program> <document> <rounds> <result file> [pace]
The result file holds "saved as <title>" and "opened <title>" with the
window's title after each; the program is ended when done. Each wait is
for something the display shows, with a bound."""
import os
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_alt_letters import ALT, CTRL, has_keys, type_at_pace  # noqa: E402
from drive_program import Display, answer_boxes, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for  # noqa: E402

SUFFIX = ' - Zef Edit'


def typed(name):
    """The keys of a file's name: lower-case letters, digits and dots."""
    return [b'period' if letter == '.' else letter.encode() for letter in name]


def main_title():
    """The title of the editor's window, once one is shown."""
    for shown in shown_windows():
        if shown[0].endswith(SUFFIX):
            return shown[0]
    return None


def shows(focus, title):
    """The editor's window shows that title and has the keys again."""
    return wait_for(lambda: main_title() == title) is not None and has_keys(focus, title) is not None


def main_window_has_keys(display, focus, program, title, lines):
    """The start's boxes answered, the editor's window has the keys; else
    the lines say what was shown instead."""
    if answer_boxes(display, os.path.basename(program), title) and has_keys(focus, title) is not None:
        return True
    lines.append('the main window never had the keys: %s' % shown_windows())
    return False


def main():
    program, document, rounds, result = sys.argv[1:5]
    pace = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    name = os.path.basename(document)
    title = name + SUFFIX
    # The display's file dialog keeps its settings beside the document,
    # not in the user's folder.
    os.environ['XDG_CONFIG_HOME'] = os.path.dirname(os.path.abspath(document))
    display = Display()
    focus = Focus(display)
    display.rest_pointer_away()
    with running([program, document], result) as lines:
        if not main_window_has_keys(display, focus, program, title, lines):
            return
        for round_number in range(1, int(rounds) + 1):
            new_name = 'ahead%d' % round_number
            type_at_pace(display, [(ALT, b'f'), b'a'] + typed(new_name) + [b'Return'], pace)
            saved = new_name + '.duv' + SUFFIX
            if not shows(focus, saved):
                lines.append('saved as %s: %s' % (main_title(), shown_windows()))
                return
            lines.append('saved as %s' % saved)
            type_at_pace(display, [(CTRL, b'o')] + typed(name) + [b'Return'], pace)
            if not shows(focus, title):
                lines.append('opened %s: %s' % (main_title(), shown_windows()))
                return
            lines.append('opened %s' % title)


if __name__ == '__main__':
    main()
