// The activation and the keyboard focus come back after a modal window:
// to the window and the pane that had them when it opened, whatever is
// active once it has gone. No window manager may be there to pass the
// activation back, and the display's own activation of the closed window
// may still be on its way; every modal window of the framework runs
// inside one of these.
#pragma once

#include <memory>
#include <sys/types.h>

class QDialog;
class QWidget;

class CModalFocusReturn {
public:
    // Remembers the active window and the focus inside it; where no
    // window is active yet (the program is starting), the owner's.
    explicit CModalFocusReturn(QWidget* pOwner = nullptr);
    // Gives both back, unless that window has closed or is disabled. A
    // window that the program made active while the modal window ran (a
    // dialog's results) keeps the keys instead, while it is shown.
    ~CModalFocusReturn();
    CModalFocusReturn(const CModalFocusReturn&) = delete;
    CModalFocusReturn& operator=(const CModalFocusReturn&) = delete;

    // The window the user works in, that a modal window opened now goes
    // over: the active one, or the modal window that runs over it; where
    // none is active yet, pOwner's.
    static QWidget* WorkingWindow(QWidget* pOwner);

private:
    struct Remembered;
    std::unique_ptr<Remembered> m_pRemembered;
};

// While the program is busy with its main window disabled (a long run that
// passes the display's events on as it goes), the keys typed meanwhile
// wait, in order, for the window that takes the keys when it is done,
// rather than reaching the disabled window and going nowhere. A window
// that takes keys during the run (a progress window's Cancel, a box) gets
// them at once. Where the user has gone on to another program by the end,
// they go to the window typed in, or nowhere where it no longer takes keys.
class CKeysHeldWhileBusy {
public:
    CKeysHeldWhileBusy();
    ~CKeysHeldWhileBusy();
    CKeysHeldWhileBusy(const CKeysHeldWhileBusy&) = delete;
    CKeysHeldWhileBusy& operator=(const CKeysHeldWhileBusy&) = delete;

    // Such a run goes on now.
    static bool Running();
};

// Runs a display dialog modally and gives the focus back after it: over
// its owner, which it disables, in a loop of the framework's; with no
// owner in that loop too, disabling nothing.
int AfxExecModal(QDialog& dialog);

// A program started from this one shows a window that takes the keys, and
// no window manager may be there to pass them back when it closes: once
// that program has ended, the window that was active at its start is
// active again, unless the user has made another of this program's windows
// active meanwhile, or has gone on to a third program's window, which keeps
// the keys. Called on the display's thread.
void AfxReturnActivationWhenProcessEnds(pid_t pid);
