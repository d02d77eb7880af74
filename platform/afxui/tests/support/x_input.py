#!/usr/bin/env python3
"""A user's hand on the X display of $DISPLAY: clicks and keys reach the
windows through the X test extension, as a user's do.

x_input.py click <x> <y>   moves the pointer there and clicks
x_input.py move <x> <y>    moves the pointer there, and clicks nothing
x_input.py doubleclick <x> <y>
                           moves the pointer there and clicks twice at once
x_input.py drag <x> <y> <to x> <to y>
                           presses there, moves the pointer in steps to the
                           other point and releases it there
x_input.py type <letters>  types them all at once, as a fast typist does
x_input.py key <name>      presses and releases the key of that name (Escape)
x_input.py focus <window>  gives the window (an X id) the keys, as another
                           program on the display may do at any time
x_input.py focus-pointer-root <window>
                           gives the window the keys as a window manager
                           does: when the window goes, the display gives
                           them to the root of the pointer, until another
                           window takes them
x_input.py activate <window>
                           makes the window active as a user does from a
                           task bar or a title bar: through the window
                           manager where one runs (and once it has taken
                           the request), else by giving it the keys
x_input.py minimise <window>
                           asks the window manager to minimise the window,
                           as a task bar does (the ICCCM iconify request),
                           once it has taken the request
x_input.py close <window>  asks the window to close, as a task bar does:
                           through the window manager where one runs (and
                           once it has taken the request), else by the
                           ICCCM's delete message
x_input.py shown <window>  waits until the display has put the window (an X
                           id) on the screen: where a window manager runs,
                           until it has taken the window in
x_input.py answered        waits until a window manager, where one runs,
                           has answered every request made before"""
import ctypes
import sys
import time

HAND_PAUSE_SECONDS = 0.05
# How long a window manager may take to answer, on a loaded machine.
MANAGER_BOUND_SECONDS = 20


class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]


class Manager:
    """The window manager of the display, asked through the root window."""
    CLIENT_MESSAGE = 33
    SUBSTRUCTURE = (1 << 19) | (1 << 20)

    def __init__(self, x11, display):
        self.x11 = x11
        self.display = display
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(Event)]
        x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                           ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_void_p)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.root = x11.XDefaultRootWindow(display)

    def atom(self, name):
        return self.x11.XInternAtom(self.display, name.encode(), 0)

    def has_property(self, window, name):
        kind, fmt, count, after, data = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(),
                                          ctypes.c_void_p())
        self.x11.XGetWindowProperty(self.display, window, self.atom(name), 0, 16, 0, 0, ctypes.byref(kind),
                                    ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if data.value:
            self.x11.XFree(data)
        return count.value > 0

    def runs(self):
        return self.has_property(self.root, '_NET_SUPPORTING_WM_CHECK')

    def message(self, window, message, values):
        event = Event()
        event.xclient.type = self.CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom(message)
        event.xclient.format = 32
        for i, value in enumerate(values):
            event.xclient.data[i] = value
        return event

    def ask(self, window, message, *values):
        """A request to the manager, sent through the root window."""
        event = self.message(window, message, values)
        self.x11.XSendEvent(self.display, self.root, 0, self.SUBSTRUCTURE, ctypes.byref(event))

    def tell(self, window, message, *values):
        """A client message to the window itself, as the ICCCM's protocols are sent."""
        event = self.message(window, message, values)
        self.x11.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))

    def wait_until_answered(self):
        """The manager answers requests in turn: once it has told a new
        window's frame sizes, it has taken every request asked before."""
        probe = self.x11.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)
        self.ask(probe, '_NET_REQUEST_FRAME_EXTENTS')
        self.x11.XSync(self.display, 0)
        bound = time.monotonic() + MANAGER_BOUND_SECONDS
        while not self.has_property(probe, '_NET_FRAME_EXTENTS'):
            if time.monotonic() > bound:
                sys.exit('the window manager did not answer')
            time.sleep(0.01)
        self.x11.XDestroyWindow(self.display, probe)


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
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit('no display')
    if sys.argv[1] in ('click', 'doubleclick', 'drag'):
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
        # The hand comes to rest before it presses: the windows hear of the
        # pointer's move before the click, and at an earlier time.
        x11.XSync(display, 0)
        time.sleep(HAND_PAUSE_SECONDS)
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        if sys.argv[1] == 'drag':
            start = (int(sys.argv[2]), int(sys.argv[3]))
            end = (int(sys.argv[4]), int(sys.argv[5]))
            steps = 8
            for step in range(1, steps + 1):
                x11.XSync(display, 0)
                time.sleep(HAND_PAUSE_SECONDS)
                xtst.XTestFakeMotionEvent(display, -1, start[0] + (end[0] - start[0]) * step // steps,
                                          start[1] + (end[1] - start[1]) * step // steps, 0)
            x11.XSync(display, 0)
            time.sleep(HAND_PAUSE_SECONDS)
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
        if sys.argv[1] == 'doubleclick':
            xtst.XTestFakeButtonEvent(display, 1, 1, 0)
            xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    elif sys.argv[1] == 'move':
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
    elif sys.argv[1] == 'type':
        for letter in sys.argv[2]:
            code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(letter.encode()))
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
    elif sys.argv[1] == 'key':
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(sys.argv[2].encode()))
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    elif sys.argv[1] == 'focus':
        revert_to_parent = 2
        x11.XSetInputFocus(display, int(sys.argv[2], 0), revert_to_parent, 0)
    elif sys.argv[1] == 'focus-pointer-root':
        revert_to_pointer_root = 1
        x11.XSetInputFocus(display, int(sys.argv[2], 0), revert_to_pointer_root, 0)
    elif sys.argv[1] == 'activate':
        manager = Manager(x11, display)
        if manager.runs():
            asked_by_user = 2
            manager.ask(int(sys.argv[2], 0), '_NET_ACTIVE_WINDOW', asked_by_user, 0, 0)
            manager.wait_until_answered()
        else:
            revert_to_parent = 2
            x11.XSetInputFocus(display, int(sys.argv[2], 0), revert_to_parent, 0)
    elif sys.argv[1] == 'minimise':
        manager = Manager(x11, display)
        if not manager.runs():
            sys.exit('no window manager to minimise the window')
        iconic_state = 3
        manager.ask(int(sys.argv[2], 0), 'WM_CHANGE_STATE', iconic_state)
        manager.wait_until_answered()
    elif sys.argv[1] == 'close':
        manager = Manager(x11, display)
        window = int(sys.argv[2], 0)
        if manager.runs():
            asked_by_user = 2
            manager.ask(window, '_NET_CLOSE_WINDOW', 0, asked_by_user)
            manager.wait_until_answered()
        else:
            manager.tell(window, 'WM_PROTOCOLS', manager.atom('WM_DELETE_WINDOW'), 0)
    elif sys.argv[1] == 'shown':
        manager = Manager(x11, display)
        if manager.runs():
            bound = time.monotonic() + MANAGER_BOUND_SECONDS
            while not manager.has_property(int(sys.argv[2], 0), 'WM_STATE'):
                if time.monotonic() > bound:
                    sys.exit('the window manager did not take the window')
                time.sleep(0.01)
            manager.wait_until_answered()
    elif sys.argv[1] == 'answered':
        manager = Manager(x11, display)
        if manager.runs():
            manager.wait_until_answered()
    else:
        sys.exit('unknown action ' + sys.argv[1])
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


if __name__ == '__main__':
    main()
