// Window scroll bars over the display's scroll bars, and scrolling a
// window's contents.
#include "window_scroll.h"

#include "display.h"
#include "window_record.h"
#include "window_widget.h"

#include "afxui/wininput.h"
#include "afxui/winmsg.h"
#include "afxui/winqueue.h"

#include <QScrollBar>

#include <algorithm>

namespace afxui {

namespace {

// Keeps each window's scroll state in its record and mirrors it on QScrollBar children. The
// program's setters change the state and call LayOut, which creates, fills, places or hides the
// bars. In the other direction, OnAction and OnReleased turn what the user does into WM_HSCROLL or
// WM_VSCROLL, and the position moves only if the program answers with a setter. ScrollWindowEx is
// separate: it moves child windows and has the area painted again.
QScrollBar* BarWidget(WindowScrollBar& state)
{
    return static_cast<QScrollBar*>(state.bar.data());
}

// The largest position the page still fits.
int MaxPosition(const WindowScrollBar& state)
{
    // With range 0 to 99 and a page of 10 the last position is 99 - 10 + 1 = 90, where the page
    // shows 90 to 99. A page larger than the range gives min.
    return state.page > 0 ? std::max(state.min, state.max - (int)state.page + 1) : state.max;
}

bool Needed(const WindowScrollBar& state)
{
    // For range 0 to 99 a page of 100 covers everything and needs no bar, while a page of 99 still
    // does.
    return state.max > state.min && (state.page == 0 || (int)state.page <= state.max - state.min);
}

// What the user did to the bar becomes the window's scroll message; the
// bar itself stays where the program put it.
void OnAction(HWND hWnd, int nBar, int action)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return;
    WindowScrollBar& state = record->scrollBars[nBar];
    QScrollBar* bar = BarWidget(state);
    WORD code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove:
        // Stored before the message goes out, so a handler can ask for it with SIF_TRACKPOS. The
        // message itself carries only the low 16 bits.
        state.trackPos = bar->sliderPosition();
        SendMessageA(hWnd, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, state.trackPos), 0);
        // Leaves without resetting the slider, so the thumb follows the mouse during a drag.
        return;
    default: return;
    }
    SendMessageA(hWnd, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0), 0);
    // The handler may have destroyed the window, so the record is looked up again. Qt emits
    // actionTriggered after moving the slider position but before taking it over as the value;
    // putting the stored position back here cancels Qt's own step and leaves what the program has
    // set.
    if ((record = Lookup(hWnd)) != nullptr && BarWidget(record->scrollBars[nBar]) != nullptr)
        BarWidget(record->scrollBars[nBar])->setSliderPosition(record->scrollBars[nBar].pos);
}

void OnReleased(HWND hWnd, int nBar)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return;
    const UINT message = nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The end of a drag is two messages: the final thumb position, taken from the last tracked
    // one, and then SB_ENDSCROLL.
    SendMessageA(hWnd, message, MAKEWPARAM(SB_THUMBPOSITION, record->scrollBars[nBar].trackPos), 0);
    SendMessageA(hWnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    // If the program ignored the messages, the thumb springs back to the stored position.
    if ((record = Lookup(hWnd)) != nullptr && BarWidget(record->scrollBars[nBar]) != nullptr)
        BarWidget(record->scrollBars[nBar])->setSliderPosition(record->scrollBars[nBar].pos);
}

// Places both bars along the right and bottom edges and tells the window
// when its client area changed.
void LayOut(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    QWidget* widget = WidgetOf(hWnd);
    if (record == nullptr || widget == nullptr)
        return;
    for (int nBar : {SB_HORZ, SB_VERT}) {
        WindowScrollBar& state = record->scrollBars[nBar];
        const DWORD styleBit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        const bool needed = Needed(state);
        // A range the page does not cover brings the bar, as it takes it away.
        state.shown = needed || (state.keepShown && (record->style & styleBit));
        // The style bit follows what is really shown, so the style and the bar agree after each
        // layout.
        record->style = state.shown ? record->style | styleBit : record->style & ~styleBit;
        // A bar no longer needed is hidden and kept, to be used again when the range grows.
        if (!state.shown) {
            if (state.bar != nullptr)
                state.bar->hide();
            continue;
        }
        if (state.bar == nullptr) {
            auto* bar = new QScrollBar(nBar == SB_VERT ? Qt::Vertical : Qt::Horizontal, widget);
            bar->setObjectName(nBar == SB_VERT ? "k63VScroll" : "k63HScroll");
            bar->setFocusPolicy(Qt::NoFocus);
            // The bar is the context object, so the connection ends with it. The lambda holds the
            // handle and not the record, since OnAction checks on each call that the window still
            // lives.
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                             [hWnd, nBar](int action) { OnAction(hWnd, nBar, action); });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [hWnd, nBar] { OnReleased(hWnd, nBar); });
            state.bar = bar;
        }
        QScrollBar* bar = BarWidget(state);
        // Silences the bar's signals until the end of this loop pass, so values set by the program
        // aren't reported as changes.
        const QSignalBlocker block(bar);
        bar->setRange(state.min, MaxPosition(state));
        bar->setPageStep(std::max<int>((int)state.page, 1));
        bar->setSingleStep(1);
        bar->setValue(state.pos);
        // A bar that is shown only because of SIF_DISABLENOSCROLL is greyed out.
        bar->setEnabled(needed);
    }
    // A QScrollBar made without an orientation is vertical, so the width of its size hint is the
    // bar's thickness. ClientSize measures the same way, which keeps the two in step.
    const int extent = QScrollBar().sizeHint().width();
    const bool vertical = record->scrollBars[SB_VERT].shown;
    const bool horizontal = record->scrollBars[SB_HORZ].shown;
    // When both bars show, each stops short of the corner. In a 200 by 100 widget with bars 16
    // thick, the vertical one is 84 high and the horizontal one 184 wide.
    if (vertical)
        record->scrollBars[SB_VERT].bar->setGeometry(widget->width() - extent, 0, extent,
                                                     widget->height() - (horizontal ? extent : 0));
    if (horizontal)
        record->scrollBars[SB_HORZ].bar->setGeometry(0, widget->height() - extent,
                                                     widget->width() - (vertical ? extent : 0), extent);
    for (int nBar : {SB_HORZ, SB_VERT})
        if (record->scrollBars[nBar].shown)
            record->scrollBars[nBar].bar->show();
    ReportSize(hWnd, widget);
}

WindowScrollBar* StateOf(HWND hWnd, int nBar)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || (nBar != SB_HORZ && nBar != SB_VERT))
        return nullptr;
    return &record->scrollBars[nBar];
}

} // namespace

// Subtracts a bar's thickness for each one shown and stops at 0: 200 by 100 with a 16 thick
// vertical bar leaves 184 by 100. A handle without a record gets the full widget size.
QSize ClientSize(HWND hWnd, const QWidget* widget)
{
    HWND__* record = Lookup(hWnd);
    QSize size = widget->size();
    if (record == nullptr)
        return size;
    const int extent = record->scrollBars[SB_VERT].shown || record->scrollBars[SB_HORZ].shown
                           ? QScrollBar().sizeHint().width()
                           : 0;
    if (record->scrollBars[SB_VERT].shown)
        size.setWidth(std::max(size.width() - extent, 0));
    if (record->scrollBars[SB_HORZ].shown)
        size.setHeight(std::max(size.height() - extent, 0));
    return size;
}

void RelayoutScrollBars(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    // Until a first bar has been created there is nothing to place, and the window is left alone.
    if (record != nullptr && (record->scrollBars[SB_VERT].bar != nullptr || record->scrollBars[SB_HORZ].bar != nullptr))
        LayOut(hWnd);
}

} // namespace afxui

using afxui::StateOf;

// Changes only the fields named in fMask, then fits the position to the result, so shrinking the
// range or growing the page can move it. With range 0 to 99 and page 10, a request for 95 is
// stored and returned as 90.
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL)
{
    WindowScrollBar* state = StateOf(hWnd, nBar);
    if (state == nullptr || lpsi == nullptr)
        return 0;
    if (lpsi->fMask & SIF_RANGE) {
        state->min = lpsi->nMin;
        state->max = lpsi->nMax;
    }
    if (lpsi->fMask & SIF_PAGE)
        state->page = lpsi->nPage;
    if (lpsi->fMask & SIF_POS)
        state->pos = lpsi->nPos;
    // Taken afresh from each call: leaving the flag out turns the behaviour off. SetScrollPos
    // passes it on for that reason.
    state->keepShown = (lpsi->fMask & SIF_DISABLENOSCROLL) != 0;
    // The position stays within what the page leaves.
    state->pos = std::clamp(state->pos, state->min, std::max(state->min, afxui::MaxPosition(*state)));
    afxui::LayOut(hWnd);
    return state->pos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi)
{
    const WindowScrollBar* state = StateOf(hWnd, nBar);
    if (state == nullptr || lpsi == nullptr)
        return FALSE;
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = state->min;
        lpsi->nMax = state->max;
    }
    if (lpsi->fMask & SIF_PAGE)
        lpsi->nPage = state->page;
    if (lpsi->fMask & SIF_POS)
        lpsi->nPos = state->pos;
    // The last dragged position, which stays here after the drag has ended.
    if (lpsi->fMask & SIF_TRACKPOS)
        lpsi->nTrackPos = state->trackPos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    const WindowScrollBar* state = StateOf(hWnd, nBar);
    if (state == nullptr)
        return 0;
    // Read before SetScrollInfo changes it, as the caller is given the old position.
    const int previous = state->pos;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    if (state->keepShown)
        info.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    const WindowScrollBar* state = StateOf(hWnd, nBar);
    return state != nullptr ? state->pos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (StateOf(hWnd, nBar) == nullptr)
        return FALSE;
    // Page and position aren't in the mask and keep their values, though the position is fitted to
    // the new range.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    const WindowScrollBar* state = StateOf(hWnd, nBar);
    if (state == nullptr)
        return FALSE;
    *lpMinPos = state->min;
    *lpMaxPos = state->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    HWND__* record = afxui::Lookup(hWnd);
    if (record == nullptr)
        return FALSE;
    DWORD bits = wBar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : wBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    record->style = bShow ? record->style | bits : record->style & ~bits;
    afxui::LayOut(hWnd);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    HWND__* record = afxui::Lookup(hWnd);
    if (record == nullptr)
        return FALSE;
    for (int nBar : {SB_HORZ, SB_VERT}) {
        if (wSBflags != SB_BOTH && (int)wSBflags != nBar)
            continue;
        // A QScrollBar has no arrows to switch singly, so any value but ESB_ENABLE_BOTH disables
        // the whole bar. This holds until the next LayOut sets the state from the range again; a
        // bar not yet created is passed over.
        if (QWidget* bar = record->scrollBars[nBar].bar)
            bar->setEnabled(wArrows == ESB_ENABLE_BOTH);
    }
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    // Child windows move along only when the whole client area scrolls; with a rectangle given,
    // they stay where they are.
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr,
                          (lpRect == nullptr ? SW_SCROLLCHILDREN : 0) | SW_INVALIDATE | SW_ERASE) != 0;
}

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT*, HRGN, LPRECT prcUpdate,
                   UINT flags)
{
    HWND__* record = afxui::Lookup(hWnd);
    if (record == nullptr)
        return 0;
    // The window paints all of the scrolled area again: what it shows
    // always comes from its own drawing.
    RECT area;
    if (prcScroll != nullptr)
        area = *prcScroll;
    else
        GetClientRect(hWnd, &area);
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND child : record->children) {
            RECT rect;
            GetWindowRect(child, &rect);
            // GetWindowRect gives screen coordinates but MoveWindow wants them relative to the
            // parent, so the RECT is mapped as two points. A child at (10, 40) scrolled by dy =
            // -20 ends up at (10, 20) with its size unchanged.
            MapWindowPoints(nullptr, hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
            MoveWindow(child, rect.left + dx, rect.top + dy, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        }
    }
    if (flags & SW_INVALIDATE)
        InvalidateRect(hWnd, &area, (flags & SW_ERASE) != 0);
    // No pixels are moved, so the update rectangle is the entire area and not just the strip that
    // scrolling uncovers.
    if (prcUpdate != nullptr)
        *prcUpdate = area;
    return 2; // SIMPLEREGION
}
