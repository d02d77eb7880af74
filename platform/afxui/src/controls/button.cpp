// The "Button" class: push buttons, check boxes, radio buttons and group boxes.
#include "builtin_classes.h"
#include "control_common.h"
#include "icons.h"

#include "afxui/windialog.h"
#include "afxui/wingdi.h"
#include "afxui/winqueue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace afxui {

namespace {

// The low bits of the style hold one number for the kind of button, not separate flags, so the
// kind must be compared whole after masking. BS_AUTOCHECKBOX (3), for example, contains the bits
// of both BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2).
UINT TypeOf(DWORD style)
{
    return style & BS_TYPEMASK;
}

bool IsCheckBox(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadio(UINT type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The kinds that change their own check on a click. The others only report the click and wait for
// the program to send BM_SETCHECK.
bool IsAuto(UINT type)
{
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

// A check box that moves through its states as the system's do:
// unchecked, checked, indeterminate; and only by itself when automatic.
class CheckBoxWidget : public QCheckBox {
public:
    CheckBoxWidget(HWND hWnd, QWidget* parent) : QCheckBox(parent), m_hWnd(hWnd) {}

protected:
    // The whole window takes the click, not only the box and its text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    // Qt calls this during a click, before it emits clicked, so the parent already reads the new
    // state when BN_CLICKED arrives. A box that is not automatic returns unchanged here, yet its
    // click is still reported. The style is read at each click, so a kind changed with BM_SETSTYLE
    // counts from the next one.
    void nextCheckState() override
    {
        if (Lookup(m_hWnd) == nullptr || !IsAuto(TypeOf(m_hWnd->style)))
            return;
        if (!isTristate()) {
            setChecked(!isChecked());
            return;
        }
        switch (checkState()) {
        case Qt::Unchecked: setCheckState(Qt::Checked); break;
        case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
        default: setCheckState(Qt::Unchecked); break;
        }
    }

private:
    HWND m_hWnd;
};

// Radio buttons check themselves (when automatic) and uncheck the others
// of their group, from the last WS_GROUP control to the next.
class RadioWidget : public QRadioButton {
public:
    // Qt's own exclusion would treat all radio buttons under one parent widget as a single group,
    // ignoring WS_GROUP, and would refuse to uncheck the checked one. It is turned off so that
    // nextCheckState and BM_SETCHECK decide alone.
    RadioWidget(HWND hWnd, QWidget* parent) : QRadioButton(parent), m_hWnd(hWnd) { setAutoExclusive(false); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void nextCheckState() override
    {
        if (Lookup(m_hWnd) == nullptr || !IsAuto(TypeOf(m_hWnd->style)))
            return;
        // Sets rather than toggles: a click on a radio button that is already checked leaves it
        // checked.
        setChecked(true);
        HWND__* parent = Lookup(m_hWnd->parent);
        if (parent == nullptr)
            return;
        // The walk goes round the group and ends when it is back at this button. With A, B and C
        // in a group and B clicked, it visits C, then A, then stops at B.
        for (HWND sibling = GetNextDlgGroupItem(parent, m_hWnd, FALSE); sibling != nullptr && sibling != m_hWnd;
             sibling = GetNextDlgGroupItem(parent, sibling, FALSE)) {
            // Other controls in the group, and radio buttons the program checks itself, are left
            // alone. The change goes through BM_SETCHECK, which ends in SetCheck and so sends no
            // click notification for the sibling.
            if (IsRadio(TypeOf(sibling->style)) && IsAuto(TypeOf(sibling->style)))
                SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }

private:
    HWND m_hWnd;
};

// A button its parent draws (BS_OWNERDRAW): each paint asks the parent
// with WM_DRAWITEM to draw on the button's own drawing, which is then shown.
class OwnerDrawButton : public QPushButton {
public:
    OwnerDrawButton(HWND hWnd, QWidget* parent) : QPushButton(parent), m_hWnd(hWnd) {}

protected:
    // The base class is not called, so nothing of Qt's own button look appears. SendMessageA
    // returns only after the parent has handled WM_DRAWITEM, so the surface is complete when it is
    // copied to the widget.
    void paintEvent(QPaintEvent*) override
    {
        HWND__* record = Lookup(m_hWnd);
        if (record == nullptr || m_hWnd->destroying || record->parent == nullptr)
            return;
        HDC hdc = GetDC(m_hWnd);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = record->id;
        item.itemAction = ODA_DRAWENTIRE;
        // The flags add up: a button held down while it has the focus gives ODS_SELECTED and
        // ODS_FOCUS together. As itemAction is ODA_DRAWENTIRE each time, the parent is asked for
        // the whole button even when only the focus changed.
        item.itemState = (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) |
                         (isEnabled() ? 0 : ODS_DISABLED);
        item.hwndItem = m_hWnd;
        item.hDC = hdc;
        item.rcItem = RECT{0, 0, width(), height()};
        SendMessageA(record->parent, WM_DRAWITEM, (WPARAM)record->id, reinterpret_cast<LPARAM>(&item));
        ReleaseDC(m_hWnd, hdc);
        // The parent's handler has run in between and may have destroyed the window, so the record
        // is looked up again before its surface is used.
        if ((record = Lookup(m_hWnd)) != nullptr) {
            QPainter painter(this);
            painter.drawImage(0, 0, record->surface);
        }
    }

private:
    HWND m_hWnd;
};

QWidget* CreateButtonWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    const UINT type = TypeOf((DWORD)cs.style);
    const QString text = FromAnsi(cs.lpszName);
    QAbstractButton* button = nullptr;
    // A group box is not a QAbstractButton. It returns early, without the clicked connection
    // below, and so never sends BN_CLICKED.
    if (type == BS_GROUPBOX) {
        auto* group = new QGroupBox(WithoutMnemonics(text), parent);
        // Controls inside a group box are its siblings: it takes no input.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    if (IsCheckBox(type)) {
        auto* check = new CheckBoxWidget(hWnd, parent);
        check->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = check;
    } else if (IsRadio(type)) {
        button = new RadioWidget(hWnd, parent);
    } else if (type == BS_OWNERDRAW) {
        button = new OwnerDrawButton(hWnd, parent);
    } else {
        auto* push = new QPushButton(parent);
        // Inside a QDialog, Qt would let a push button become the default on its own when it gets
        // the focus. Here only BS_DEFPUSHBUTTON decides that.
        push->setAutoDefault(false);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        button = push;
    }
    button->setText(text);
    // Clicks by the user and those made by BM_CLICK both arrive here. The button is also the
    // context object, so the connection ends with it; the handle is checked because a click may
    // come while the window is going away.
    QObject::connect(button, &QAbstractButton::clicked, button, [hWnd] {
        if (Lookup(hWnd) != nullptr && !hWnd->destroying)
            NotifyParent(hWnd, BN_CLICKED);
    });
    return button;
}

// A check box is asked for its checkState first, since isChecked is also true for the
// indeterminate state. A push button that is not checkable reports BST_UNCHECKED.
int CheckOf(QAbstractButton* button)
{
    if (auto* check = qobject_cast<QCheckBox*>(button)) {
        switch (check->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Signals are blocked while the program sets the state. Only check boxes know BST_INDETERMINATE: a
// radio button given it becomes unchecked, and a plain push button ignores the call.
void SetCheck(QAbstractButton* button, WPARAM state)
{
    const QSignalBlocker quiet(button);
    if (auto* check = qobject_cast<QCheckBox*>(button)) {
        check->setCheckState(state == BST_CHECKED         ? Qt::Checked
                             : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
        return;
    }
    if (button->isCheckable())
        button->setChecked(state == BST_CHECKED);
}

// The answer to WM_GETDLGCODE, by which a dialog tells its default button from the others.
// Owner-drawn buttons fall through to the last line and count as push buttons that are not the
// default.
LRESULT DialogCode(DWORD style)
{
    const UINT type = TypeOf(style);
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    if (IsRadio(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (IsCheckBox(type))
        return DLGC_BUTTON;
    return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// A caption an icon button keeps but does not show.
const char* const kHiddenCaption = "afxCaption";

// The handle is kept as a number in a dynamic property. A button that never had an icon has no
// such property, which reads as 0 and so as a null handle.
HICON IconShown(const QAbstractButton* button)
{
    return reinterpret_cast<HICON>(button->property("afxIcon").value<quintptr>());
}

// Shows the icon on the button (BS_ICON: in place of the caption); returns
// the one shown before.
HICON ShowIcon(QAbstractButton* button, DWORD style, HICON hIcon)
{
    const HICON previous = IconShown(button);
    // The handle is stored before it is looked up, so BM_GETIMAGE returns what was last set even
    // if no picture could be shown for it.
    button->setProperty("afxIcon", QVariant::fromValue(reinterpret_cast<quintptr>(hIcon)));
    const HICON__* icon = LookupIcon(hIcon);
    if (icon == nullptr || icon->image.isNull()) {
        button->setIcon(QIcon());
        return previous;
    }
    button->setIcon(QIcon(QPixmap::fromImage(icon->image)));
    button->setIconSize(icon->image.size());
    // The caption is moved into the property only once. By the second icon the visible text is
    // already empty, and saving it again would overwrite the real caption.
    if ((style & BS_ICON) != 0 && !button->property(kHiddenCaption).isValid()) {
        button->setProperty(kHiddenCaption, button->text());
        button->setText(QString());
    }
    return previous;
}

LRESULT ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    QWidget* widget = WidgetOf(hWnd);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // Focus notifications are opt-in for buttons: without BS_NOTIFY the default branch passes 0 in
    // place of both codes.
    const bool notify = record != nullptr && (record->style & BS_NOTIFY) != 0;
    switch (message) {
    // Once an icon has hidden the caption, new text goes to the property only, so the button keeps
    // showing just the icon while WM_GETTEXT returns the new caption.
    case WM_SETTEXT:
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(WithoutMnemonics(TextArg(lParam)));
        else if (button != nullptr && button->property(kHiddenCaption).isValid())
            button->setProperty(kHiddenCaption, TextArg(lParam));
        else if (button != nullptr)
            button->setText(TextArg(lParam));
        return TRUE;
    case WM_GETTEXT:
    // Both messages choose the text in the same way, so the length reported belongs to the text
    // that is copied.
    case WM_GETTEXTLENGTH: {
        QString text;
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        else if (button != nullptr && button->property(kHiddenCaption).isValid())
            text = button->property(kHiddenCaption).toString();
        else if (button != nullptr)
            text = button->text();
        return message == WM_GETTEXT ? CopyOut(text, wParam, lParam) : TextLength(text);
    }
    case BM_GETCHECK:
        return button != nullptr ? CheckOf(button) : 0;
    case BM_SETCHECK:
        if (button != nullptr)
            SetCheck(button, wParam);
        return 0;
    case BM_GETSTATE:
        if (button == nullptr)
            return 0;
        // The check value and the flags share one result: a checked box that has the focus returns
        // BST_CHECKED with BST_FOCUS.
        return CheckOf(button) | (button->isDown() ? BST_PUSHED : 0) | (button->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes only the pressed look; no click follows and the check state stays.
        if (button != nullptr)
            button->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        if (record != nullptr) {
            // Only the low word, which holds the button styles, is replaced; the WS_ bits above it
            // stay. A style of 0x50010000 with wParam 1 becomes 0x50010001, which makes a push
            // button the default. The widget itself is not made anew.
            record->style = (record->style & ~0xFFFFu) | LOWORD(wParam);
            if (auto* push = qobject_cast<QPushButton*>(widget))
                push->setDefault(TypeOf(record->style) == BS_DEFPUSHBUTTON);
        }
        return 0;
    case BM_SETIMAGE:
        if (button == nullptr || record == nullptr || wParam != IMAGE_ICON)
            return 0;
        return (LRESULT)ShowIcon(button, record->style, reinterpret_cast<HICON>(lParam));
    case BM_GETIMAGE:
        return button != nullptr && wParam == IMAGE_ICON ? (LRESULT)IconShown(button) : 0;
    case BM_CLICK:
        // Takes the same path as a user's click: nextCheckState first, then BN_CLICKED to the
        // parent. A disabled button does nothing.
        if (button != nullptr && button->isEnabled())
            button->click();
        return 0;
    case WM_GETDLGCODE:
        return record != nullptr ? DialogCode(record->style) : 0;
    default:
        return ControlDefault(hWnd, message, wParam, lParam, notify ? BN_SETFOCUS : 0, notify ? BN_KILLFOCUS : 0);
    }
}

} // namespace

// Pairs the procedure with the function that makes its widgets. ButtonProc finds out by casts what
// CreateButtonWidget made, so a new kind of widget has to be handled in both.
WindowClass ButtonClass()
{
    WindowClass wndClass;
    wndClass.name = WC_BUTTON;
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &ButtonProc;
    wndClass.createWidget = &CreateButtonWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
