#!/usr/bin/env python3
"""Types keys into the editor on the X display a test started, keyboard
only, as a translator does after the start: once the main window has the
keys, the given keys go in one burst (a command's keys, letters, Ctrl+S),
and the driver waits for the document to be written.

drive_segment_keys.py <program> <document> <result file> <switch> <key>...
The switch goes to the program before the document. A key is a key name ("F8", "Down", "q") with any
of "ctrl+", "alt+" and "shift+" in front. The result file holds "saved"
once the document was written, or what was shown instead; the program is
ended when done. Each wait is for something the display shows or the file
system holds, with a bound."""
import os
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_alt_letters import ALT, CTRL, SHIFT, type_at_once  # noqa: E402
from drive_program import Display, answer_boxes, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402
from drive_type_ahead import saved_since  # noqa: E402

MODIFIERS = {'ctrl': CTRL, 'alt': ALT, 'shift': SHIFT}


def key_of(chord):
    """"ctrl+F8" as (Control_L, F8); a bare name as itself."""
    *modifiers, name = chord.split('+')
    if not modifiers:
        return name.encode()
    return tuple(MODIFIERS[m] for m in modifiers) + (name.encode(),)


def main():
    program, document, result, switch = sys.argv[1:5]
    keys = [key_of(chord) for chord in sys.argv[5:]]
    title = os.path.basename(document) + ' - Zef Edit'
    with running([program, switch, document], result) as lines:
        display = Display()
        focus = Focus(display)
        if not answer_boxes(display, os.path.basename(program), title):
            lines.append('the main window did not show: %s' % shown_windows())
            return
        frame = window_id(title)
        if frame is None or wait_for(lambda: focus.window() == frame) is None:
            lines.append('the main window never had the keys')
            return
        written = os.stat(document).st_mtime_ns
        type_at_once(display, keys)
        if saved_since(document, written, lines):
            lines.append('saved')


if __name__ == '__main__':
    main()
