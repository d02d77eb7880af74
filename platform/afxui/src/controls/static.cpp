// The "Static" class: text, frames and rectangles.
#include "builtin_classes.h"
#include "control_common.h"
#include "icons.h"

#include <QLabel>

namespace afxui {

namespace {

// Backs a Win32 static control with a QLabel, which shows text, an icon, a frame or a filled
// rectangle as the style's type field says. CreateStaticWidget sets up the label, and StaticProc
// then serves the messages, reading the current style from the window record. The label holds only
// what is displayed; the program's own text and icon handle are kept in the properties "afxText"
// and "afxIcon", and the get messages answer from those.
Qt::Alignment AlignmentOf(DWORD style)
{
    Qt::Alignment vertical = (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: return Qt::AlignHCenter | vertical;
    case SS_RIGHT: return Qt::AlignRight | vertical;
    default: return Qt::AlignLeft | vertical;
    }
}

bool ShowsIcon(DWORD style)
{
    // The type is a number, not a set of flags: SS_ICON is 3, which shares bits with SS_CENTER (1)
    // and SS_RIGHT (2). Hence the mask and the comparison.
    return (style & SS_TYPEMASK) == SS_ICON;
}

// An icon control's text names an icon resource; it is never shown.
QString Shown(DWORD style, const QString& text)
{
    if (ShowsIcon(style))
        return QString();
    return (style & SS_NOPREFIX) ? text : WithoutMnemonics(text);
}

HICON IconShown(const QLabel* label)
{
    // A label that never had an icon lacks the property; the empty QVariant converts to 0, so the
    // result is a null handle.
    return reinterpret_cast<HICON>(label->property("afxIcon").value<quintptr>());
}

// Returns the icon shown before.
HICON ShowIcon(QLabel* label, HICON hIcon)
{
    const HICON previous = IconShown(label);
    // The handle is stored even if the lookup below finds no image, so STM_GETICON returns what
    // was set although the label is blank.
    label->setProperty("afxIcon", QVariant::fromValue(reinterpret_cast<quintptr>(hIcon)));
    const HICON__* icon = LookupIcon(hIcon);
    if (icon == nullptr || icon->image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(icon->image));
    return previous;
}

void ApplyStyle(QLabel* label, DWORD style)
{
    label->setAlignment(AlignmentOf(style));
    const UINT type = style & SS_TYPEMASK;
    // Only the three plain text types wrap. Others, such as SS_LEFTNOWORDWRAP, stay on one line.
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    switch (type) {
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case SS_ETCHEDFRAME:
        label->setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    case SS_ETCHEDHORZ:
        label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        break;
    case SS_ETCHEDVERT:
        label->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
        // A child widget does not paint its Window colour by itself, so without this the palette
        // change below would not show.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white);
        label->setPalette(palette);
        break;
    }
    default:
        // SS_SUNKEN counts only for types without a frame or rectangle of their own.
        label->setFrameStyle((style & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        break;
    }
}

QWidget* CreateStaticWidget(HWND, const CREATESTRUCTA& cs, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    // Keeps the text as given, since Shown may strip the mnemonic marks or return nothing for an
    // icon control.
    label->setProperty("afxText", FromAnsi(cs.lpszName));
    label->setText(Shown((DWORD)cs.style, FromAnsi(cs.lpszName)));
    ApplyStyle(label, (DWORD)cs.style);
    return label;
}

LRESULT StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    auto* label = ControlWidget<QLabel>(hWnd);
    if (record == nullptr || label == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    const bool notify = (record->style & SS_NOTIFY) != 0;
    switch (message) {
    case WM_SETTEXT: {
        const QString text = TextArg(lParam);
        label->setProperty("afxText", text);
        // QLabel holds one content at a time: setText on an icon control would throw away its
        // pixmap.
        if (!ShowsIcon(record->style))
            label->setText(Shown(record->style, text));
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyOut(label->property("afxText").toString(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return TextLength(label->property("afxText").toString());
    case WM_STYLECHANGED:
        if (wParam == (WPARAM)GWL_STYLE) {
            ApplyStyle(label, record->style);
            // SS_NOPREFIX may have changed, so the displayed text is derived again from the stored
            // original.
            if (!ShowsIcon(record->style))
                label->setText(Shown(record->style, label->property("afxText").toString()));
        }
        return 0;
    case STM_SETICON:
        return (LRESULT)ShowIcon(label, reinterpret_cast<HICON>(wParam));
    case STM_GETICON:
        return (LRESULT)IconShown(label);
    case STM_SETIMAGE:
        return wParam == IMAGE_ICON ? (LRESULT)ShowIcon(label, reinterpret_cast<HICON>(lParam)) : 0;
    case STM_GETIMAGE:
        return wParam == IMAGE_ICON ? (LRESULT)IconShown(label) : 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONUP:
        // Without SS_NOTIFY the click is still consumed here, but the parent hears nothing.
        if (notify)
            NotifyParent(hWnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (notify)
            NotifyParent(hWnd, STN_DBLCLK);
        return 0;
    default:
        return ControlDefault(hWnd, message, wParam, lParam);
    }
}

} // namespace

WindowClass StaticClass()
{
    WindowClass wndClass;
    wndClass.name = WC_STATIC;
    // Win32 sends WM_LBUTTONDBLCLK only to classes with this style, and StaticProc needs that
    // message for STN_DBLCLK.
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &StaticProc;
    wndClass.createWidget = &CreateStaticWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
