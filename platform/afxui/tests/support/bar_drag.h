// Where a user takes hold of a control bar and where he drops it: the
// gripper of a docked bar, the caption and close box of a floating bar's
// frame, a point near a side of the frame.
#pragma once

#include "afxui/afxwin.h"
#include "ui_environment.h"

#include <QPoint>
#include <QWidget>

namespace uitest {

enum class FrameSide {
    Top,
    Bottom,
    Left,
    Right,
    Middle
};

inline const char* NameOf(FrameSide side)
{
    switch (side) {
    case FrameSide::Top:
        return "top";
    case FrameSide::Bottom:
        return "bottom";
    case FrameSide::Left:
        return "left";
    case FrameSide::Right:
        return "right";
    default:
        return "middle";
    }
}

// The bar style a bar docked at that side has (0: none).
inline DWORD AlignOf(FrameSide side)
{
    switch (side) {
    case FrameSide::Top:
        return CBRS_ALIGN_TOP;
    case FrameSide::Bottom:
        return CBRS_ALIGN_BOTTOM;
    case FrameSide::Left:
        return CBRS_ALIGN_LEFT;
    case FrameSide::Right:
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}

// A screen point a little inside the frame's client area at that side.
inline QPoint PointNear(CFrameWnd& frame, FrameSide side)
{
    CRect area;
    frame.GetClientRect(&area);
    frame.ClientToScreen(&area);
    const CPoint center = area.CenterPoint();
    switch (side) {
    case FrameSide::Top:
        return QPoint(center.x, area.top + 4);
    case FrameSide::Bottom:
        return QPoint(center.x, area.bottom - 4);
    case FrameSide::Left:
        return QPoint(area.left + 4, center.y);
    case FrameSide::Right:
        return QPoint(area.right - 4, center.y);
    default:
        return QPoint(center.x, center.y);
    }
}

// On a docked bar's gripper.
inline QPoint GripperPoint(CControlBar& bar)
{
    CRect client;
    bar.GetClientRect(&client);
    const bool horizontal = (bar.GetBarStyle() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
    return horizontal ? QPoint(2, client.Height() / 2) : QPoint(client.Width() / 2, 2);
}

// The small frame of a floating bar, null when it is docked.
inline QWidget* FloatingFrameOf(CControlBar& bar)
{
    return bar.IsFloating() && bar.GetParent() != NULL ? Widget(bar.GetParent()->m_hWnd) : nullptr;
}

// On the floating frame's caption, clear of its close box.
inline QPoint CaptionPoint()
{
    return QPoint(30, 10);
}

inline QPoint CloseBoxPoint(QWidget* floatingFrame)
{
    return QPoint(floatingFrame->width() - 10, 10);
}

} // namespace uitest
