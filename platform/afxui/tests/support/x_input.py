#!/usr/bin/env python3
"""A user's hand on the X display of $DISPLAY: clicks and keys reach the
windows through the X test extension, as a user's do.

x_input.py click <x> <y>   moves the pointer there and clicks
x_input.py type <letters>  types them all at once, as a fast typist does"""
import ctypes
import sys
import time

HAND_PAUSE_SECONDS = 0.05


def main():
    x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
    xtst = ctypes.cdll.LoadLibrary('libXtst.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit('no display')
    if sys.argv[1] == 'click':
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
        # The hand comes to rest before it presses: the windows hear of the
        # pointer's move before the click, and at an earlier time.
        x11.XSync(display, 0)
        time.sleep(HAND_PAUSE_SECONDS)
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    elif sys.argv[1] == 'type':
        for letter in sys.argv[2]:
            code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(letter.encode()))
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
    else:
        sys.exit('unknown action ' + sys.argv[1])
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


if __name__ == '__main__':
    main()
