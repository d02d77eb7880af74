#!/usr/bin/env python3
"""Closes the editor from outside, as a task bar or a window manager's close
button does, on the X display a test started, while it is in one of these
states:

  bars    the concordance search's bar of hits shows floating
  dialog  Go To, a modal dialog, is up
  job     a memory is being applied to the whole document

drive_close_from_outside.py <program> <document> <memory> <state> <result file>
The result file holds "ended <status>" once the program has ended by
itself (a dialog or a job still running is let finish first), or what went
wrong. Each wait is for something the display shows or the program does,
with a bound."""
import os
import subprocess
import sys
import time

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_program import Display, shown_windows  # noqa: E402
from drive_start_keys import BOUND_SECONDS, Focus, wait_for, window_id  # noqa: E402
from drive_type_ahead import main_window_with_keys  # noqa: E402

X_INPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'afxui', 'tests',
                       'support', 'x_input.py')
GO_TO = 'Go To...'
SEARCH = 'Concordance Search'
APPLY = 'New Translation'


def close(window):
    subprocess.run([sys.executable, X_INPUT, 'close', str(window)], check=True)


def ended(child):
    return child.poll() is not None


def bring_about(state, display, focus, title, lines):
    """Puts the program into the state; False, said in lines, where it
    never got there."""
    if state == 'bars':
        display.key(b'F7')
        dialog = wait_for(lambda: window_id(SEARCH))
        if dialog is None or wait_for(lambda: focus.window() == dialog) is None:
            lines.append('the search dialog never had the keys: %s' % shown_windows())
            return False
        display.burst([(letter.encode(), False) for letter in 'tank'] + [(b'Return', False)])
        if wait_for(lambda: any(w[0].startswith(SEARCH + ' (') for w in shown_windows())) is None:
            lines.append('no bar of hits shows: %s' % shown_windows())
            return False
        return True
    if state == 'dialog':
        display.key(b'g', with_ctrl=True)
        if wait_for(lambda: window_id(GO_TO)) is None:
            lines.append('Go To did not come: %s' % shown_windows())
            return False
        return True
    if state == 'job':
        # Ctrl+Shift+A asks how to apply; Enter takes the proposed way and
        # the job starts as the dialog goes.
        shift = display.code(b'Shift_L')
        display.xtst.XTestFakeKeyEvent(display.dpy, shift, 1, 0)
        display.burst([(b'a', True)])
        display.xtst.XTestFakeKeyEvent(display.dpy, shift, 0, 0)
        display.x11.XFlush(display.dpy)
        # The sample holds translations: a box asks first whether to
        # delete them, then the dialog asks how to apply.
        for _ in ('box', 'dialog'):
            asking = wait_for(lambda: window_id(APPLY))
            if asking is None or wait_for(lambda: focus.window() == asking) is None:
                lines.append('the apply dialog never had the keys: %s' % shown_windows())
                return False
            display.key(b'Return')
            wait_for(lambda: window_id(APPLY) != asking)
        return True
    lines.append('no such state: ' + state)
    return False


def main():
    program, document, memory, state, result = sys.argv[1:6]
    title = os.path.basename(document) + ' - Zef Edit'
    lines = []
    child = subprocess.Popen([program, '-T' + memory, document])
    try:
        display = Display()
        focus = Focus(display)
        frame = main_window_with_keys(display, focus, program, title, lines)
        if frame is None or not bring_about(state, display, focus, title, lines):
            return
        close(frame)
        # What the close left running is let end: a dialog by Escape, a
        # box by its default button, a job by itself; the frame is closed
        # again while it stays.
        program_name = os.path.basename(program)
        end = time.time() + BOUND_SECONDS
        while not ended(child) and time.time() < end:
            time.sleep(0.5)
            if ended(child):
                break
            windows = [w[0] for w in shown_windows()]
            if GO_TO in windows:
                display.key(b'Escape')
            elif program_name in windows:
                display.key(b'Return')
            elif title in windows:
                close(frame)
        if not ended(child):
            lines.append('the program did not end: %s' % shown_windows())
            return
        lines.append('ended %d' % child.returncode)
    finally:
        with open(result, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        if not ended(child):
            child.terminate()
            child.wait(10)


if __name__ == '__main__':
    main()
