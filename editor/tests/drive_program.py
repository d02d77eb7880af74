#!/usr/bin/env python3
"""Drives the editor on the X display a test started, as a user would: waits
for the main window, clicks into the first segment's translation, types a
word, saves (answering what the save says), opens the Go To dialog and
writes the two windows' places.

drive_program.py <program> <document> <word> <result file>
The result file holds "main x y w h" and "dialog x y w h" lines; the
program is ended when done."""
import contextlib
import ctypes
import os
import re
import struct
import subprocess
import sys
import time
import zlib

# The hand comes to rest before it presses or moves on.
HAND_PAUSE_SECONDS = 0.05


class XImage(ctypes.Structure):
    """The head of the display library's image: where its pixels are."""
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.c_void_p), ('byte_order', ctypes.c_int),
                ('bitmap_unit', ctypes.c_int), ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int), ('bits_per_pixel', ctypes.c_int)]



class Display:
    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
        self.xtst = ctypes.cdll.LoadLibrary('libXtst.so.6')
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.x11.XGrabServer.argtypes = [ctypes.c_void_p]
        self.x11.XUngrabServer.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.dpy = self.x11.XOpenDisplay(None)
        if not self.dpy:
            sys.exit('no display')

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name))

    def key(self, name, with_ctrl=False):
        self.burst([(name, with_ctrl)])
        time.sleep(0.1)

    def burst(self, keys):
        """(name, with Ctrl) keys pressed and released in one go, as a fast
        typist types them: the display gets them all before it can act."""
        ctrl = self.code(b'Control_L')
        for name, with_ctrl in keys:
            if with_ctrl:
                self.xtst.XTestFakeKeyEvent(self.dpy, ctrl, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.dpy, self.code(name), 1, 0)
            self.xtst.XTestFakeKeyEvent(self.dpy, self.code(name), 0, 0)
            if with_ctrl:
                self.xtst.XTestFakeKeyEvent(self.dpy, ctrl, 0, 0)
        self.x11.XFlush(self.dpy)

    @contextlib.contextmanager
    def busy(self):
        """The display serves this driver alone meanwhile, as a loaded one
        answers late: keys typed go out, but no window of the program comes
        or takes the keys until it is done."""
        self.x11.XGrabServer(self.dpy)
        self.x11.XFlush(self.dpy)
        try:
            yield
        finally:
            self.x11.XUngrabServer(self.dpy)
            self.x11.XFlush(self.dpy)

    def rest_pointer_away(self):
        """Off every window: the pointer chooses no window for the keys."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, 1279, 899, 0)
        self.x11.XFlush(self.dpy)

    def click_free(self, x, y):
        """Moves the pointer there: the display gives it the keys."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.1)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.3)

    def press_at(self, x, y):
        """The hand comes to rest there, then presses: the windows hear of
        the pointer's move before the press."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XSync(self.dpy, 0)
        time.sleep(HAND_PAUSE_SECONDS)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)

    def double_click(self, x, y):
        self.press_at(x, y)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XSync(self.dpy, 0)

    def drag(self, start, end, steps=8):
        """Pressed at start, moved to end in steps at a hand's pace and
        released there."""
        self.press_at(*start)
        for step in range(1, steps + 1):
            self.x11.XSync(self.dpy, 0)
            time.sleep(HAND_PAUSE_SECONDS)
            self.xtst.XTestFakeMotionEvent(self.dpy, -1, start[0] + (end[0] - start[0]) * step // steps,
                                           start[1] + (end[1] - start[1]) * step // steps, 0)
        self.x11.XSync(self.dpy, 0)
        time.sleep(HAND_PAUSE_SECONDS)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XSync(self.dpy, 0)

    def give_keys_to(self, window):
        """The window takes the keys, as another program or a task bar may
        give them to it."""
        revert_to_parent = 2
        self.x11.XSetInputFocus(self.dpy, window, revert_to_parent, 0)
        self.x11.XSync(self.dpy, 0)

    def save_screen(self, path):
        """The whole screen as a PNG file."""
        root = self.x11.XDefaultRootWindow(self.dpy)
        width, height = self.x11.XDisplayWidth(self.dpy, 0), self.x11.XDisplayHeight(self.dpy, 0)
        all_planes, z_pixmap = 0xffffffff, 2
        held = self.x11.XGetImage(self.dpy, root, 0, 0, width, height, all_planes, z_pixmap)
        image = XImage.from_address(held)
        raw = ctypes.string_at(image.data, image.bytes_per_line * height)
        rows = []
        for row in range(height):
            pixels = raw[row * image.bytes_per_line:row * image.bytes_per_line + 4 * width]
            rgb = bytearray(3 * width)
            rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
            rows.append(b'\0' + bytes(rgb))
        self.x11.XDestroyImage(held)

        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                    + chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))


def geometry(title):
    """The window's place on the screen, or None while it is not shown."""
    out = subprocess.run(['xwininfo', '-name', title], capture_output=True, text=True).stdout
    if 'Map State: IsViewable' not in out:
        return None
    value = lambda label: int(re.search(label + r':\s*(-?\d+)', out).group(1))
    return (value('Absolute upper-left X'), value('Absolute upper-left Y'), value('Width'), value('Height'))


def shown_windows():
    """(title, x, y, w, h) of the top-level windows on the screen, where
    they are on it: a window manager puts each one into a frame of its own."""
    out = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    windows = []
    for line in out.splitlines():
        found = re.match(r'\s*(0x[0-9a-f]+) "(.*)": .*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', line)
        if not found:
            continue
        info = subprocess.run(['xwininfo', '-id', found.group(1)], capture_output=True, text=True).stdout
        if 'Map State: IsViewable' in info:
            w, h, x, y = (int(found.group(i)) for i in range(3, 7))
            windows.append((found.group(2), x, y, w, h))
    return windows


def answer_boxes(display, program_name, main_title, seconds=40):
    """Answers the program's messages with their default button until the
    main window stands alone."""
    end = time.time() + seconds
    quiet_since = None
    while time.time() < end:
        windows = shown_windows()
        boxes = [w for w in windows if w[0] == program_name and w[3] > 10 and w[4] > 10]
        if boxes:
            quiet_since = None
            _, x, y, w, h = boxes[0]
            display.click_free(x + w // 2, y + h // 2)
            display.key(b'Return')
            time.sleep(0.5)
        elif any(w[0] == main_title for w in windows):
            quiet_since = quiet_since or time.time()
            if time.time() - quiet_since > 2:
                return True
        time.sleep(0.2)
    return False


def wait_for(title, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        place = geometry(title)
        if place is not None:
            return place
        time.sleep(0.2)
    return None


@contextlib.contextmanager
def running(command, result, **popen):
    """Starts the program (popen: subprocess.Popen's own arguments, a
    folder or an environment); the lines the driver adds to the list it
    gets are written to the result file, and the program ended, however
    the driving ends."""
    child = subprocess.Popen(command, **popen)
    lines = []
    try:
        yield lines
    finally:
        with open(result, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        child.terminate()
        child.wait(10)


def main():
    program, document, word, result = sys.argv[1:5]
    title = os.path.basename(document) + ' - Zef Edit'
    with running([program, document], result) as lines:
        display = Display()
        if not answer_boxes(display, os.path.basename(program), title):
            sys.exit('the main window did not show')
        main_window = geometry(title)
        lines.append('main %d %d %d %d' % main_window)
        x, y, w, h = main_window
        # The translation pane is the right one of the two document panes
        # at the top; Ctrl+Home takes the caret to the first segment.
        display.click(x + w * 3 // 4, y + h // 3)
        display.key(b'Home', with_ctrl=True)
        for letter in word:
            display.key(letter.encode())
        display.key(b's', with_ctrl=True)
        # Where the word went depends on how far the window had come when
        # the keys arrived: typed in front of the first segment's bold
        # heading, it leaves the segment needing format painting, and the
        # save warns of that before it writes. Any such message is answered.
        time.sleep(1)
        answer_boxes(display, os.path.basename(program), title, seconds=20)
        display.key(b'g', with_ctrl=True)
        dialog = wait_for('Go To...', 20)
        if dialog is not None:
            lines.append('dialog %d %d %d %d' % dialog)
            display.key(b'Escape')


if __name__ == '__main__':
    main()
