// The up-down class (UPDOWN_CLASS): two arrows that move a position within
// a range, tell the parent (UDN_DELTAPOS, then WM_VSCROLL or WM_HSCROLL)
// and may show the position in a buddy window. The up arrow moves toward
// the maximum, which may be below the minimum (the default range is 100 to 0).
#include "builtin_classes.h"
#include "control_common.h"

#include "afxui/winqueue.h"

#include <QBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace afxui {

namespace {

// Holds the range, the position and the buddy of one up-down window. SpinProc sets them directly,
// and the two buttons reach them through Step.
class SpinWidget : public QWidget {
public:
    SpinWidget(HWND hWnd, DWORD style, QWidget* parent) : QWidget(parent), m_hWnd(hWnd)
    {
        const bool horizontal = (style & UDS_HORZ) != 0;
        // The up button is added first. In a right-to-left layout it therefore lands on the right,
        // and in the vertical one on top.
        QBoxLayout* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
        for (QToolButton* button : {up, down}) {
            // A button held down keeps emitting clicked, so Step runs again for each repeat.
            // Without focus of their own, the buttons leave it in the buddy while the user clicks.
            button->setAutoRepeat(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(button);
        }
        QObject::connect(up, &QToolButton::clicked, this, [this] { Step(true); });
        QObject::connect(down, &QToolButton::clicked, this, [this] { Step(false); });
    }

    // m_min may be greater than m_max, as it is at the start. Code that needs a lower and an upper
    // bound takes them with std::min and std::max.
    int m_min = 100;
    int m_max = 0;
    int m_pos = 0;
    int m_base = 10;
    HWND m_buddy = nullptr;

    void ShowInBuddy()
    {
        if (Lookup(m_hWnd) == nullptr || !(m_hWnd->style & UDS_SETBUDDYINT) || Lookup(m_buddy) == nullptr)
            return;
        // Position 255 is shown as 0xff in base 16 and as 255 in base 10.
        const QString text = m_base == 16 ? QString("0x%1").arg(m_pos, 0, 16) : QString::number(m_pos);
        SetWindowTextA(m_buddy, ToAnsi(text).c_str());
    }

    // The position the buddy shows, when it shows a number in the range.
    bool ReadBuddy()
    {
        // Without a live buddy or without UDS_SETBUDDYINT there is nothing to read, so m_pos
        // stands and the result is true.
        if (Lookup(m_hWnd) == nullptr || !(m_hWnd->style & UDS_SETBUDDYINT) || Lookup(m_buddy) == nullptr)
            return true;
        char text[64] = "";
        GetWindowTextA(m_buddy, text, sizeof text);
        bool ok = false;
        // Commas are dropped, so 1,234 reads as 1234. Base 0 lets toInt recognise the 0x prefix
        // that ShowInBuddy writes.
        const int value = QString(text).remove(',').trimmed().toInt(&ok, 0);
        // On failure m_pos keeps its old value. In the range 100 to 0 a typed 150 is refused.
        if (!ok || value < std::min(m_min, m_max) || value > std::max(m_min, m_max))
            return false;
        m_pos = value;
        return true;
    }

private:
    void Step(bool up)
    {
        HWND__* record = Lookup(m_hWnd);
        if (record == nullptr || record->destroying)
            return;
        // Takes over what the user typed, so the step starts from the number on display.
        ReadBuddy();
        // With minimum 100 and maximum 0 this is -1, so the up arrow takes 50 to 49.
        const int toward = m_max >= m_min ? 1 : -1;
        // The parent may change iDelta in this structure, and the changed value is what gets added
        // below. A non-zero answer cancels the step.
        NMUPDOWN change{{m_hWnd, record->id, UDN_DELTAPOS}, m_pos, up ? toward : -toward};
        if (record->parent != nullptr &&
            SendMessageA(record->parent, WM_NOTIFY, record->id, reinterpret_cast<LPARAM>(&change)) != 0)
            return;
        const int low = std::min(m_min, m_max);
        const int high = std::max(m_min, m_max);
        int next = m_pos + change.iDelta;
        if (next < low || next > high) {
            // In the range 0 to 100, a step up from 100 gives 101. With UDS_WRAP it becomes 0, and
            // without it stays at 100.
            if (record->style & UDS_WRAP)
                next = next < low ? high : low;
            else
                next = std::clamp(next, low, high);
        }
        m_pos = next;
        ShowInBuddy();
        if (record->parent == nullptr)
            return;
        const UINT scroll = (record->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // The position travels in 16 bits here, so 70000 arrives as 4464. UDM_GETPOS32 gives the
        // full value.
        SendMessageA(record->parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, (WORD)m_pos),
                     reinterpret_cast<LPARAM>(m_hWnd));
        SendMessageA(record->parent, scroll, MAKEWPARAM(SB_ENDSCROLL, (WORD)m_pos), reinterpret_cast<LPARAM>(m_hWnd));
    }

    HWND m_hWnd;
};

QWidget* CreateSpinWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    return new SpinWidget(hWnd, (DWORD)cs.style, parent);
}

// Sits at the buddy's edge and takes that much of the buddy's width.
void AlignWithBuddy(HWND hWnd, SpinWidget* spin)
{
    QWidget* buddy = WidgetOf(spin->m_buddy);
    if (buddy == nullptr || !(hWnd->style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)))
        return;
    const QRect area = buddy->geometry();
    // A control that has no width yet gets 16 pixels.
    const int width = spin->width() > 0 ? spin->width() : 16;
    // A buddy at x = 10 and 100 wide, with a 16-pixel control, shrinks to 84 and the control goes
    // to x = 94. On the left side the control takes x = 10 and the buddy moves to 26. The right
    // side wins if both styles are set.
    if (hWnd->style & UDS_ALIGNRIGHT) {
        buddy->setGeometry(area.x(), area.y(), area.width() - width, area.height());
        spin->setGeometry(area.x() + area.width() - width, area.y(), width, area.height());
    } else {
        buddy->setGeometry(area.x() + width, area.y(), area.width() - width, area.height());
        spin->setGeometry(area.x(), area.y(), width, area.height());
    }
}

LRESULT SpinProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* spin = dynamic_cast<SpinWidget*>(WidgetOf(hWnd));
    if (spin == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        if (hWnd->style & UDS_AUTOBUDDY) {
            // The buddy is the window just before this one in the z-order, so it has to exist
            // before the up-down control is created.
            spin->m_buddy = GetWindow(hWnd, GW_HWNDPREV);
            AlignWithBuddy(hWnd, spin);
        }
        return 0;
    case UDM_SETRANGE:
        // The maximum is in the low word and the minimum in the high word. Both are signed, so
        // 0xFFFF means -1.
        spin->m_max = (SHORT)LOWORD(lParam);
        spin->m_min = (SHORT)HIWORD(lParam);
        return 0;
    case UDM_SETRANGE32:
        spin->m_min = (int)wParam;
        spin->m_max = (int)lParam;
        return 0;
    case UDM_GETRANGE:
        return MAKELRESULT((WORD)spin->m_max, (WORD)spin->m_min);
    case UDM_GETRANGE32:
        if (wParam != 0)
            *reinterpret_cast<int*>(wParam) = spin->m_min;
        if (lParam != 0)
            *reinterpret_cast<int*>(lParam) = spin->m_max;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int previous = spin->m_pos;
        const int value = message == UDM_SETPOS ? (SHORT)LOWORD(lParam) : (int)lParam;
        // std::clamp needs its lower bound first, hence the min and max. In the range 100 to 0 a
        // request for 150 becomes 100.
        spin->m_pos = std::clamp(value, std::min(spin->m_min, spin->m_max), std::max(spin->m_min, spin->m_max));
        spin->ShowInBuddy();
        return previous;
    }
    case UDM_GETPOS: {
        const bool ok = spin->ReadBuddy();
        // The high word is 1 when the buddy's text is not a number in the range, and the low word
        // then holds the last good position.
        return MAKELRESULT((WORD)spin->m_pos, ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        const bool ok = spin->ReadBuddy();
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return spin->m_pos;
    }
    case UDM_SETBUDDY: {
        const HWND previous = spin->m_buddy;
        spin->m_buddy = reinterpret_cast<HWND>(wParam);
        AlignWithBuddy(hWnd, spin);
        return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(spin->m_buddy);
    case UDM_SETBASE: {
        const int previous = spin->m_base;
        // Bases other than 10 and 16 are refused with 0, and the old base stays. A new base shows
        // in the buddy at the next ShowInBuddy.
        if (wParam != 10 && wParam != 16)
            return 0;
        spin->m_base = (int)wParam;
        return previous;
    }
    case UDM_GETBASE:
        return spin->m_base;
    default:
        return ControlDefault(hWnd, message, wParam, lParam);
    }
}

} // namespace

// Ties the class name to SpinProc for the messages and to CreateSpinWidget for the Qt widget.
// SpinProc relies on that widget being a SpinWidget.
WindowClass UpDownClass()
{
    WindowClass wndClass;
    wndClass.name = UPDOWN_CLASS;
    wndClass.proc = &SpinProc;
    wndClass.createWidget = &CreateSpinWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
