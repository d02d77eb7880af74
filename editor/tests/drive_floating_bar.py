#!/usr/bin/env python3
"""A floating bar of the editor on the X display a test started, as a user
handles it: with the caret in a segment's translation (Go To takes it
there), the first half of a word is typed; the memory bar is taken by its
gripper and dropped over the middle of the window, where it floats; a
click on its caption, then back to the main window (its title bar where a
window manager draws one, else the keys given back to it as another
program or a task bar does); the other half of the word, and the document
is saved. Then a double-click on the bar's caption docks it, and one on
its gripper floats it again.

drive_floating_bar.py <program> <document> <segment> <word> <result file> <screenshot folder>
The result file holds "saved", "docked" and "floated again" as each came
about, or what went wrong; "<where> <caption>" for the floating bar's
caption each time it floats. The program is ended when done. Each wait is
for something the display shows or the file system holds, with a bound."""
import os
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, geometry, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402
from drive_type_ahead import main_window_with_keys  # noqa: E402

GO_TO = 'Go To...'
# The memory bar's caption when it floats.
MEMORY_BAR = 'Quon Translation Memory'
# Where the memory bar's gripper is in the main window: at the left end of
# the bar's row, under the menu bar and the standard toolbar.
GRIPPER = (3, 57)
# On a floating bar's caption, clear of its close box.
CAPTION = (30, 10)


def floating_bars(title):
    """The program's shown windows other than its main window."""
    return [w for w in shown_windows() if w[0] != title and w[3] > 10 and w[4] > 10]


def floated(title, lines, where):
    """The floating memory bar's place once it shows; its caption noted."""
    if wait_for(lambda: floating_bars(title)) is None:
        lines.append('no floating bar %s: %s' % (where, shown_windows()))
        return None
    for caption, x, y, w, h in floating_bars(title):
        lines.append('%s %s' % (where, caption))
    return geometry(MEMORY_BAR) if window_id(MEMORY_BAR) is not None else None


def main():
    program, document, segment, word, result, shots = sys.argv[1:7]
    title = os.path.basename(document) + ' - Zef Edit'
    under_a_manager = bool(os.environ.get('K63_WINDOW_MANAGER'))
    with running([program, document], result) as lines:
        display = Display()
        focus = Focus(display)
        frame = main_window_with_keys(display, focus, program, title, lines)
        if frame is None:
            return
        display.key(b'g', with_ctrl=True)
        go_to = wait_for(lambda: window_id(GO_TO))
        if go_to is None or wait_for(lambda: focus.window() == go_to) is None:
            lines.append('Go To never had the keys: %s' % shown_windows())
            return
        display.burst([(digit.encode(), False) for digit in segment] + [(b'Return', False)])
        if wait_for(lambda: window_id(GO_TO) is None and focus.window() == frame) is None:
            lines.append('Go To did not come, or stayed: %s' % shown_windows())
            return
        half = len(word) // 2
        display.burst([(letter.encode(), False) for letter in word[:half]])

        x, y, w, h = geometry(title)
        display.drag((x + GRIPPER[0], y + GRIPPER[1]), (x + w // 2, y + h // 2))
        bar = floated(title, lines, 'floated by the user:')
        if bar is None:
            return
        display.save_screen(os.path.join(shots, 'floating_memory_bar.png'))
        bar_x, bar_y = bar[0] + CAPTION[0], bar[1] + CAPTION[1]
        display.click(bar_x, bar_y)
        floating = window_id(MEMORY_BAR)
        if wait_for(lambda: focus.window() == floating) is None:
            lines.append('the click on the caption left the keys with %x' % focus.window())
            return
        if under_a_manager:
            display.click(x + w // 2, y - 10)
        else:
            display.give_keys_to(frame)
        if wait_for(lambda: focus.window() == frame) is None:
            lines.append('the main window did not take the keys back: %x' % focus.window())
            return
        written = os.stat(document).st_mtime_ns
        display.burst([(letter.encode(), False) for letter in word[half:]] + [(b's', True)])
        if wait_for(lambda: os.stat(document).st_mtime_ns != written) is None:
            lines.append('the document was not saved: %s' % shown_windows())
            return
        lines.append('saved')

        display.double_click(bar_x, bar_y)
        if wait_for(lambda: not floating_bars(title)) is None:
            lines.append('the double-click on the caption left the bar floating: %s' % shown_windows())
            return
        lines.append('docked')
        display.double_click(x + GRIPPER[0], y + GRIPPER[1])
        if floated(title, lines, 'floated again:') is None:
            return
        lines.append('floated again')


if __name__ == '__main__':
    main()
