#!/usr/bin/env python3
"""Opens a translation memory by keys in the editor on the X display a test
started, then types into the document without touching the pointer: with
the caret in a segment's translation, Ctrl+Shift+O, the memory's name (its
completion list shows as the name is typed) and Enter open it; once the
program holds the memory open and its window has the display's keys, a
word and Ctrl+S go at the same pace. The keys go in one burst as a fast
typist's (pace 0), or that many milliseconds from one key to the next.

drive_memory_open_keys.py <program> <document> <segment> <memory> <word>
                          <result file> [pace]
The memory is in HOME, where the file dialog starts. The result file holds
"saved" once the document was written, or what was shown instead; the
program is ended when done. Each wait is for something the display shows
or the file system holds, with a bound."""
import os
import re
import subprocess
import sys

# The shared drivers are read from the source tree, which they leave as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_alt_letters import CTRL, SHIFT, letters, type_at_pace  # noqa: E402
from drive_cancelled_search import caret_to_segment  # noqa: E402
from drive_file_dialog_keys import typed  # noqa: E402
from drive_program import Display, running, shown_windows  # noqa: E402
from drive_start_keys import Focus, wait_for, window_id  # noqa: E402
from drive_type_ahead import main_window_with_keys, saved_since  # noqa: E402

OPEN = 'Open'


def process_of(window):
    """The process that shows the window, as it names itself to the display."""
    out = subprocess.run(['xprop', '-id', str(window), '_NET_WM_PID'], capture_output=True, text=True).stdout
    found = re.search(r'=\s*(\d+)', out)
    return int(found.group(1)) if found else None


def holds_open(pid, path):
    """The process has the file open."""
    folder = '/proc/%d/fd' % pid
    try:
        names = os.listdir(folder)
    except OSError:
        return False
    for name in names:
        try:
            if os.path.realpath(os.readlink(os.path.join(folder, name))) == path:
                return True
        except OSError:
            pass
    return False


def main():
    program, document, segment, memory, word, result = sys.argv[1:7]
    pace = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    title = os.path.basename(document) + ' - Zef Edit'
    memory = os.path.realpath(memory)
    # The file dialog starts in the program's folder and keeps its
    # settings beside the document.
    os.chdir(os.environ['HOME'])
    os.environ['XDG_CONFIG_HOME'] = os.path.dirname(os.path.abspath(document))
    with running([program, document], result) as lines:
        display = Display()
        focus = Focus(display)
        frame = main_window_with_keys(display, focus, program, title, lines)
        if frame is None or not caret_to_segment(display, focus, frame, segment, lines):
            return
        pid = process_of(frame)
        if pid is None:
            lines.append('the main window names no process')
            return
        type_at_pace(display, [(CTRL, SHIFT, b'o')] + typed(os.path.basename(memory)) + [b'Return'], pace)
        opened = wait_for(lambda: holds_open(pid, memory) and window_id(OPEN) is None and focus.window() == frame)
        if opened is None:
            lines.append('the memory did not open, or the keys stayed away: %s' % shown_windows())
            return
        written = os.stat(document).st_mtime_ns
        type_at_pace(display, letters(word) + [(CTRL, b's')], pace)
        if saved_since(document, written, lines):
            lines.append('saved')


if __name__ == '__main__':
    main()
