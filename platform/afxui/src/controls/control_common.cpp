// Shared parts of the standard controls.
#include "control_common.h"

#include "gdi_objects.h"
#include "input_bridge.h"

#include "afxui/winqueue.h"
#include "win/nls.h"

#include <cstring>

namespace afxui {

namespace {

// Gives the control procedures their common ground: a fallback for the messages they leave,
// case-blind ordering and search over string lists, and text conversion between QString and the
// caller's ANSI buffers. A control's procedure answers its own messages first and passes the rest
// to ControlDefault, which reports focus changes through NotifyParent and leaves keys and mouse to
// the display's widget. SortedPosition and FindItem compare through the same function, so sorting
// and searching agree on which texts are equal. Nothing is remembered between calls.
int CompareNoCase(const QString& a, const QString& b)
{
    const int result = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<LPCWSTR>(a.utf16()),
                                      (int)a.size(), reinterpret_cast<LPCWSTR>(b.utf16()), (int)b.size());
    // CompareStringW answers 1, 2 or 3 for less, equal and greater, so taking away 2 gives the
    // usual -1, 0 or 1. Its 0 means failure, and then Qt's own comparison decides.
    return result == 0 ? a.compare(b, Qt::CaseInsensitive) : result - 2;
}

} // namespace

void NotifyParent(HWND hWnd, int code)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->parent == nullptr)
        return;
    // The id sits in the low word and the code in the high word. The parent handles the message
    // before this call returns.
    SendMessageA(record->parent, WM_COMMAND, MAKEWPARAM(record->id, (WORD)code), reinterpret_cast<LPARAM>(hWnd));
}

LRESULT ControlDefault(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, int setFocusCode, int killFocusCode)
{
    // Alt with a letter is a mnemonic, the dialog's or the menu's: the
    // display's editors would type the letter.
    if (message == WM_SYSCHAR)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    // Alt+F4 closes the top-level window, whichever control has the keys:
    // the display's own controls would take it (a combo box, for one).
    if (message == WM_SYSKEYDOWN && wParam == VK_F4)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    // WM_SYSCHAR and WM_SYSKEYDOWN lie inside this key range, so the two tests above have to come
    // first.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
        (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)) {
        PassInputToDisplay();
        return 0;
    }
    switch (message) {
    case WM_SETFOCUS:
        if (setFocusCode != 0)
            NotifyParent(hWnd, setFocusCode);
        return 0;
    case WM_KILLFOCUS:
        if (killFocusCode != 0)
            NotifyParent(hWnd, killFocusCode);
        return 0;
    case WM_SETFONT:
        // A handle that is no known font leaves the widget's font as it was; the message still
        // goes on to DefWindowProcA.
        if (GdiFont* font = LookupFont(reinterpret_cast<HGDIOBJ>(wParam))) {
            if (QWidget* widget = WidgetOf(hWnd))
                widget->setFont(font->font);
        }
        return DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_PAINT:
    case WM_ERASEBKGND:
        // The display draws the standard controls itself.
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

int SortedPosition(const QStringList& items, const QString& text)
{
    int position = 0;
    // Stopping at the first greater item needs a list that is already sorted. With "apple", "Pear"
    // and "pear" present, "PEAR" gets position 3, behind its equals.
    while (position < items.size() && CompareNoCase(items[position], text) <= 0)
        position++;
    return position;
}

int FindItem(const QStringList& items, int start, const QString& text, bool exact)
{
    const int count = (int)items.size();
    if (count == 0)
        return -1;
    // The start item itself is tried last: with 3 items and start 0 the order is 1, 2, 0. Start 2
    // gives first = 3, which the modulo below brings back to 0.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int n = 0; n < count; n++) {
        const QString& item = items[(first + n) % count];
        const bool match = exact ? CompareNoCase(item, text) == 0
                                 : CompareNoCase(item.left(text.size()), text) == 0;
        if (match)
            return (first + n) % count;
    }
    return -1;
}

QString TextArg(LPARAM lParam)
{
    return FromAnsi(reinterpret_cast<const char*>(lParam));
}

LRESULT CopyOut(const QString& text, WPARAM cchMax, LPARAM buffer)
{
    return CopyText(ToAnsi(text), reinterpret_cast<char*>(buffer), (int)cchMax);
}

LRESULT CopyOutUnbounded(const QString& text, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr)
        return -1;
    const std::string ansi = ToAnsi(text);
    // The extra byte is the terminator, which the returned length leaves out. The caller must have
    // made room for both.
    std::memcpy(out, ansi.c_str(), ansi.size() + 1);
    return (LRESULT)ansi.size();
}

LRESULT TextLength(const QString& text)
{
    // Counts the bytes of the ANSI form, not UTF-16 units, so it matches what CopyOutUnbounded
    // writes.
    return (LRESULT)ToAnsi(text).size();
}

QString WithoutMnemonics(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); i++) {
        // Steps over the marker and keeps the character behind it: "&File" gives "File", "A&&B"
        // gives "A&B". An ampersand at the very end has nothing to mark and stays.
        if (text[i] == '&' && i + 1 < text.size())
            i++;
        result += text[i];
    }
    return result;
}

} // namespace afxui
