// The tooltip class (TOOLTIPS_CLASS): a pop-up that shows the text of the
// tool under the mouse. Its owner hands it the mouse messages of the
// tool windows (TTM_RELAYEVENT); a tool is a rectangle of a window's
// client area (or the whole window with TTF_IDISHWND). The tip shows after
// the initial delay, hides after the automatic-pop delay, when a button
// goes down, when the mouse leaves the tool, and while the control is
// inactive.
#include "builtin_classes.h"
#include "control_common.h"

#include "afxui/wincommctrl.h"
#include "afxui/winwindow.h"
#include "afx/resources.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace afxui {

namespace {

// Shows a tooltip window for registered tools, driven by relayed mouse messages and two
// single-shot timers. TipProc keeps the tool list and passes mouse messages to Relay, which finds
// the tool under the pointer and starts the show timer. When that fires, ShowCurrent displays the
// text and starts the timer that ends in Pop. The current tool is held as an index into the list,
// so code that removes a tool must go through Forget. All delays are in milliseconds.
constexpr int kDefaultInitial = 500;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    // With TTF_IDISHWND this holds the handle of the tool's window, and HitTest compares it as
    // one.
    UINT_PTR id = 0;
    RECT rect{};
    // A copy, so the caller's buffer need not outlive the message.
    std::string text;
    LPARAM lParam = 0;
};

class TipWidget : public QLabel {
public:
    // Has no Qt parent: the tip is a top-level window, so it can extend beyond its owner, and no
    // parent widget deletes it.
    explicit TipWidget(HWND hWnd) : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_hWnd(hWnd)
    {
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(2);
        setTextFormat(Qt::PlainText);
        m_showTimer.setSingleShot(true);
        m_popTimer.setSingleShot(true);
        QObject::connect(&m_showTimer, &QTimer::timeout, this, [this] { ShowCurrent(); });
        QObject::connect(&m_popTimer, &QTimer::timeout, this, [this] { Pop(); });
    }

    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_current = -1; // the tool under the mouse
    bool m_shown = false;
    bool m_suppressed = false; // a button went down over the current tool
    int m_initial = kDefaultInitial;
    // The defaults follow from the initial delay: 500 gives 5000 here and 100 for m_reshow, the
    // same ratios that TTDT_AUTOMATIC applies.
    int m_autoPop = kDefaultInitial * 10;
    int m_reshow = kDefaultInitial / 5;
    // Zero or less means no width limit and no word wrap.
    int m_maxWidth = -1;
    QPoint m_screenPos;

    // The window and id together are the key; the same id may occur in different windows.
    int Find(HWND hwnd, UINT_PTR id) const
    {
        for (size_t i = 0; i < m_tools.size(); i++)
            if (m_tools[i].hwnd == hwnd && m_tools[i].id == id)
                return (int)i;
        return -1;
    }

    // The first tool of the window that holds the client point.
    int HitTest(HWND hwnd, POINT pt) const
    {
        for (size_t i = 0; i < m_tools.size(); i++) {
            const Tool& tool = m_tools[i];
            // Such a tool covers its whole window, so its rectangle is ignored, and the handle to
            // compare is in id rather than hwnd.
            if (tool.flags & TTF_IDISHWND) {
                if (reinterpret_cast<HWND>(tool.id) == hwnd)
                    return (int)i;
                continue;
            }
            // PtInRect leaves out the right and bottom edges, so tools that touch do not both
            // match. Where tools overlap, the one added first wins.
            if (tool.hwnd == hwnd && PtInRect(&tool.rect, pt))
                return (int)i;
        }
        return -1;
    }

    void Relay(const MSG& msg)
    {
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            Pop();
            // Pop leaves m_current alone, so this still knows whether the pointer is over a tool.
            // The tip then stays away until the pointer reaches another tool or leaves this one.
            m_suppressed = m_current >= 0;
            return;
        case WM_MOUSEMOVE:
            break;
        default:
            return;
        }
        POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        int tool = HitTest(msg.hwnd, pt);
        if (tool < 0) {
            // The tools may belong to the window that holds the one the mouse is in.
            for (HWND up = GetParent(msg.hwnd); up != nullptr && tool < 0; up = GetParent(up)) {
                // Each step maps the original point afresh, since pt is relative to msg.hwnd. For
                // a child at (10, 30) in its parent, (5, 5) becomes (15, 35).
                POINT mapped = pt;
                MapWindowPoints(msg.hwnd, up, &mapped, 1);
                tool = HitTest(up, mapped);
            }
        }
        POINT screen = pt;
        ClientToScreen(msg.hwnd, &screen);
        if (tool == m_current) {
            // Covers a pointer resting on a tool with no tip shown or pending, for example after
            // TTM_ACTIVATE switched the control back on. A running timer is left alone, so small
            // movements do not put the tip off.
            if (!m_shown && !m_suppressed && tool >= 0 && !m_showTimer.isActive())
                Schedule(QPoint(screen.x, screen.y), m_initial);
            return;
        }
        // Read before Pop clears it: moving straight from a visible tip to another tool uses the
        // shorter reshow delay.
        const bool wasShown = m_shown;
        Pop();
        m_current = tool;
        m_suppressed = false;
        if (tool >= 0)
            Schedule(QPoint(screen.x, screen.y), wasShown ? m_reshow : m_initial);
    }

    void Pop()
    {
        // Both timers must stop. A pending show would otherwise bring the tip up after it was
        // dismissed.
        m_showTimer.stop();
        m_popTimer.stop();
        if (m_shown)
            hide();
        m_shown = false;
    }

    // Keeps m_current on the same tool when the list shrinks: with 3 current, removing 1 makes it
    // 2. Removing the current tool itself hides the tip and leaves none current.
    void Forget(int index)
    {
        if (index == m_current) {
            Pop();
            m_current = -1;
        } else if (index < m_current) {
            m_current--;
        }
        m_tools.erase(m_tools.begin() + index);
    }

    // Repeats ShowCurrent for a visible tip, so a new text is measured again, the automatic-pop
    // delay restarts, and an empty text hides the tip.
    void Refresh()
    {
        if (m_shown && m_current >= 0)
            ShowCurrent();
    }

private:
    void Schedule(QPoint screen, int delay)
    {
        if (!m_active)
            return;
        // Below the mouse pointer, as a tip goes.
        m_screenPos = screen + QPoint(0, 20);
        m_showTimer.start(std::max(delay, 0));
    }

    // Runs from the timer as well as from Refresh. The control may have been switched off, or its
    // tool removed, since the delay began, so everything is checked again.
    void ShowCurrent()
    {
        HWND__* record = Lookup(m_hWnd);
        if (!m_active || m_current < 0 || m_current >= (int)m_tools.size() || record == nullptr)
            return;
        const QString raw = FromAnsi(m_tools[(size_t)m_current].text.c_str());
        const QString text = (record->style & TTS_NOPREFIX) ? raw : WithoutMnemonics(raw);
        if (text.isEmpty()) {
            Pop();
            return;
        }
        setText(text);
        setWordWrap(m_maxWidth > 0);
        if (m_maxWidth > 0)
            setMaximumWidth(m_maxWidth);
        // Must follow the text and wrap settings, because the size is worked out from them.
        adjustSize();
        move(m_screenPos);
        show();
        m_shown = true;
        m_popTimer.start(std::max(m_autoPop, 1));
    }

    HWND m_hWnd;
    QTimer m_showTimer;
    QTimer m_popTimer;
};

QWidget* CreateTipWidget(HWND hWnd, const CREATESTRUCTA&, QWidget*)
{
    auto* tip = new TipWidget(hWnd);
    tip->hide();
    return tip;
}

std::string ToolText(const TOOLINFOA& info)
{
    // Tested first because a null pointer also passes IS_INTRESOURCE and would be loaded as string
    // 0, while -1 is not a readable address. ShowCurrent shows no tip for the empty text.
    if (info.lpszText == nullptr || info.lpszText == reinterpret_cast<LPSTR>(-1))
        return {};
    if (IS_INTRESOURCE(info.lpszText)) {
        char text[1024] = "";
        LoadStringA(info.hinst, LOWORD(reinterpret_cast<ULONG_PTR>(info.lpszText)), text, sizeof text);
        return text;
    }
    return info.lpszText;
}

// A caller's text buffer holds this many characters unless it says
// otherwise (TTM_GETTEXT with its size in wParam).
constexpr int kInfoTextChars = 80;

void CopyToolText(const Tool& tool, LPSTR buffer, int cchMax)
{
    // The structure may still hold a resource id or -1 in place of a buffer, and neither can be
    // written to.
    if (buffer != nullptr && !IS_INTRESOURCE(buffer) && buffer != reinterpret_cast<LPSTR>(-1))
        CopyText(tool.text, buffer, cchMax);
}

void FillInfo(const Tool& tool, TOOLINFOA* info)
{
    info->uFlags = tool.flags;
    info->hwnd = tool.hwnd;
    info->uId = tool.id;
    info->rect = tool.rect;
    info->lParam = tool.lParam;
    CopyToolText(tool, info->lpszText, kInfoTextChars);
}

LRESULT TipProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* tip = dynamic_cast<TipWidget*>(WidgetOf(hWnd));
    if (tip == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    // For many messages lParam is something else, so this pointer may be read only in the cases
    // that take a TOOLINFOA.
    auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
    // The messages that name a tool by its window and id.
    bool namesTool = false;
    switch (message) {
    case TTM_ADDTOOLA:
    case TTM_DELTOOLA:
    case TTM_NEWTOOLRECTA:
    case TTM_GETTOOLINFOA:
    case TTM_SETTOOLINFOA:
    case TTM_GETTEXTA:
    case TTM_UPDATETIPTEXTA:
        namesTool = info != nullptr;
        break;
    default:
        break;
    }
    // Stays -1 when the structure is missing, so the cases below that test found need no null
    // check of their own.
    const int found = namesTool ? tip->Find(info->hwnd, info->uId) : -1;
    switch (message) {
    case TTM_ACTIVATE:
        tip->m_active = wParam != 0;
        if (!tip->m_active)
            tip->Pop();
        return 0;
    case TTM_ADDTOOLA: {
        if (info == nullptr)
            return FALSE;
        Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, ToolText(*info), info->lParam};
        // Adding a known window and id replaces the tool in place, which keeps the list free of
        // duplicates and m_current valid.
        if (found >= 0)
            tip->m_tools[(size_t)found] = tool;
        else
            tip->m_tools.push_back(tool);
        return TRUE;
    }
    case TTM_DELTOOLA:
        if (found >= 0)
            tip->Forget(found);
        return 0;
    case TTM_NEWTOOLRECTA:
        if (found >= 0)
            tip->m_tools[(size_t)found].rect = info->rect;
        return 0;
    case TTM_GETTOOLINFOA:
        if (found < 0)
            return FALSE;
        FillInfo(tip->m_tools[(size_t)found], info);
        return TRUE;
    case TTM_SETTOOLINFOA:
        if (found >= 0) {
            tip->m_tools[(size_t)found] = Tool{info->uFlags, info->hwnd, info->uId, info->rect, ToolText(*info), info->lParam};
            tip->Refresh();
        }
        return 0;
    case TTM_GETTEXTA:
        if (found >= 0)
            CopyToolText(tip->m_tools[(size_t)found], info->lpszText, wParam > 0 ? (int)wParam : kInfoTextChars);
        return 0;
    case TTM_UPDATETIPTEXTA:
        if (found >= 0) {
            tip->m_tools[(size_t)found].text = ToolText(*info);
            tip->Refresh();
        }
        return 0;
    case TTM_HITTESTA: {
        auto* test = reinterpret_cast<TTHITTESTINFOA*>(lParam);
        if (test == nullptr)
            return FALSE;
        // Looks only at the given window. Unlike Relay, it does not go on to the parents.
        const int hit = tip->HitTest(test->hwnd, test->pt);
        if (hit < 0)
            return FALSE;
        FillInfo(tip->m_tools[(size_t)hit], &test->ti);
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return (LRESULT)tip->m_tools.size();
    case TTM_ENUMTOOLSA:
        if (info == nullptr || wParam >= tip->m_tools.size())
            return FALSE;
        FillInfo(tip->m_tools[wParam], info);
        return TRUE;
    case TTM_GETCURRENTTOOLA:
        // A tool that is under the pointer but has no visible tip does not count as current.
        if (!tip->m_shown || tip->m_current < 0)
            return FALSE;
        if (info != nullptr)
            FillInfo(tip->m_tools[(size_t)tip->m_current], info);
        return TRUE;
    case TTM_RELAYEVENT:
        if (lParam != 0)
            tip->Relay(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_POP:
        tip->Pop();
        return 0;
    case TTM_SETDELAYTIME: {
        // The delay is a signed 16-bit value, so at most 32767, and a negative one asks for the
        // default.
        const int value = (SHORT)LOWORD(lParam);
        switch (wParam) {
        case TTDT_AUTOMATIC: {
            // One value sets all three delays: 200 gives initial 200, automatic pop 2000 and
            // reshow 40.
            const int initial = value < 0 ? kDefaultInitial : value;
            tip->m_initial = initial;
            tip->m_autoPop = initial * 10;
            tip->m_reshow = initial / 5;
            break;
        }
        case TTDT_INITIAL:
            tip->m_initial = value < 0 ? kDefaultInitial : value;
            break;
        case TTDT_AUTOPOP:
            // The default follows the initial delay as it is now; a later TTDT_INITIAL does not
            // change it.
            tip->m_autoPop = value < 0 ? tip->m_initial * 10 : value;
            break;
        case TTDT_RESHOW:
            tip->m_reshow = value < 0 ? tip->m_initial / 5 : value;
            break;
        default:
            break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        // Any other selector, TTDT_AUTOMATIC included, gets the initial delay.
        return wParam == TTDT_AUTOPOP ? tip->m_autoPop : wParam == TTDT_RESHOW ? tip->m_reshow : tip->m_initial;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = tip->m_maxWidth;
        // Takes effect the next time ShowCurrent runs; a tip already on screen keeps its size.
        tip->m_maxWidth = (int)lParam;
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return tip->m_maxWidth;
    default:
        return ControlDefault(hWnd, message, wParam, lParam);
    }
}

} // namespace

// The procedure and the widget factory belong together: TipProc casts the window's widget to
// TipWidget and hands everything to DefWindowProcA if that fails.
WindowClass ToolTipClass()
{
    WindowClass wndClass;
    wndClass.name = TOOLTIPS_CLASS;
    wndClass.proc = &TipProc;
    wndClass.createWidget = &CreateTipWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
