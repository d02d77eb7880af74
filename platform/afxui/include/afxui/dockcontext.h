// What a dockable bar knows of the user's docking: a drag by its gripper
// or its floating caption, dropped over a side of the frame the bar may
// dock at, docks it there; dropped elsewhere it floats. A double-click
// toggles between the side it was docked at and the place it floated.
#pragma once

#include "afxui/wnd.h"

class CControlBar;
class CFrameWnd;

class CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);

    // A press at ptScreen on pCapture (the docked bar, or the floating
    // frame's caption): the mouse is the drag's until it is released.
    void StartDrag(CWnd* pCapture, CPoint ptScreen);
    BOOL IsTracking() const { return m_pCapture != NULL; }
    void Track(CPoint ptScreen);
    void EndDrag(CPoint ptScreen);
    // The mouse went elsewhere: the bar stays where it was.
    void CancelDrag();
    void ToggleDocking();

    // The side of the frame (AFX_IDW_DOCKBAR_*) the point is over, 0 for none.
    UINT SideAt(CPoint ptScreen) const;
    BOOL AllowsSide(UINT nDockBarID) const;
    // The frame's docking and floating keep these for the next toggle.
    void NoteDocked(UINT nDockBarID) { m_uMRUDockID = nDockBarID; }
    void NoteFloated(CPoint ptScreen);

    CControlBar* m_pBar;
    CPoint m_ptMRUFloatPos; // where the floating frame was last
    BOOL m_bMRUFloatPos; // whether it ever floated
    UINT m_uMRUDockID; // the side it was docked at last, 0: none yet

private:
    CFrameWnd* DockSite() const;
    CWnd* FloatingFrame() const;

    CWnd* m_pCapture; // the window the drag's mouse goes to, null: no drag
    CPoint m_ptStart; // where the press was
    CPoint m_ptGrab; // the press relative to the dragged window's top left
    BOOL m_bMoved; // the mouse went further than a click's wobble
};
