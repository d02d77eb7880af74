// One input context a routed window, filled from the display's
// input-method events: the preedit becomes the composition string (its
// formats the attributes, its cursor the cursor position), the commit
// string the result string.
#include "imm/imm.h"

#include "afxui/qt.h"
#include "win/codepage.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QTextCharFormat>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Turns Qt's input-method events into WM_IME_* messages and keeps the strings the window reads
// while it handles them. ImmRouteWindow puts an event filter on the widget; the filter passes each
// event to TakeEvent, which fills the window's context, and SendComposition then tells the window.
// A window has a context of its own, made on first use, which an associated one from
// ImmCreateContext can replace. Handles are plain pointers into the maps below, so the public
// functions look them up with IsContext before using them. ImmNotifyIME and ImmSetOpenStatus
// change the same state from the program's side.
struct HIMC__ {
    HWND hWnd = nullptr;
    std::u16string comp;
    std::vector<BYTE> attrs; // one a character of comp
    // Counted in UTF-16 units of comp, from 0 to its length.
    int cursor = 0;
    // Filled just while the messages about it are sent, and cleared afterwards.
    std::u16string result;
    // True from WM_IME_STARTCOMPOSITION to WM_IME_ENDCOMPOSITION, so that the two stay paired.
    bool composing = false;
    // The candidate state last told to the window, so that a notification goes out on a change
    // alone.
    bool candidateOpen = false;
    // While false, the display's events are swallowed and change nothing.
    bool open = true;
    CANDIDATEFORM candidate{};
    bool candidateSet = false;
    COMPOSITIONFORM composition{};
    LOGFONTA font{};
};

namespace {

// Owns the windows' own contexts. Entries are made by ContextOf and dropped by ImmGetContext once
// their window is gone.
std::map<HWND, std::unique_ptr<HIMC__>>& Contexts()
{
    static std::map<HWND, std::unique_ptr<HIMC__>> contexts;
    return contexts;
}

// Contexts made by ImmCreateContext, and the windows using one of them.
std::map<HIMC, std::unique_ptr<HIMC__>>& Created()
{
    // Keyed by the very pointer it owns, so a caller's handle can be looked up without being
    // dereferenced.
    static std::map<HIMC, std::unique_ptr<HIMC__>> created;
    return created;
}

// Holds pointers without owning them; ImmDestroyContext must remove them here before it frees the
// context.
std::map<HWND, HIMC>& Associations()
{
    static std::map<HWND, HIMC> associations;
    return associations;
}

// An associated context wins over the window's own, and a missing one is created, so the result is
// never null. The window's own context stays in its map meanwhile and is found again once the
// association goes.
HIMC ContextOf(HWND hWnd)
{
    auto associated = Associations().find(hWnd);
    if (associated != Associations().end())
        return associated->second;
    auto& contexts = Contexts();
    auto found = contexts.find(hWnd);
    if (found != contexts.end())
        return found->second.get();
    auto context = std::make_unique<HIMC__>();
    context->hWnd = hWnd;
    return contexts.emplace(hWnd, std::move(context)).first->second.get();
}

// Compares addresses without reading through the handle, so null or a handle already destroyed
// gives false.
bool IsContext(HIMC hIMC)
{
    if (Created().count(hIMC) != 0)
        return true;
    for (const auto& entry : Contexts())
        if (entry.second.get() == hIMC)
            return true;
    return false;
}

BYTE AttributeOf(const QTextCharFormat& format, bool converting)
{
    // A background marks the target clause. It is tested first, so a clause with both a background
    // and an underline counts as the target.
    if (format.background().style() != Qt::NoBrush)
        return ATTR_TARGET_CONVERTED;
    // A plain underline marks a clause already converted while another one
    // is the target; before conversion every character is input.
    if (converting && format.underlineStyle() == QTextCharFormat::SingleUnderline)
        return ATTR_CONVERTED;
    return ATTR_INPUT;
}

void Notify(HIMC hIMC, WPARAM command)
{
    if (IsWindow(hIMC->hWnd))
        SendMessageA(hIMC->hWnd, WM_IME_NOTIFY, command, 0);
}

// Tells the window what changed, as one composition step.
void SendComposition(HIMC hIMC, LPARAM parts)
{
    // SendMessageA runs the window's handler before it returns, and the handler may destroy the
    // window; hence the IsWindow checks repeated between the sends.
    const HWND hWnd = hIMC->hWnd;
    if (!IsWindow(hWnd))
        return;
    if (!hIMC->composing) {
        // Nothing was being composed and nothing came in, so an empty event causes no start and
        // end pair.
        if (parts == 0)
            return;
        // Set before the send, so that a handler leading back here does not start the composition
        // a second time.
        hIMC->composing = true;
        SendMessageA(hWnd, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    // Qt's event says nothing of a candidate list, so a target clause is taken as the sign that
    // one is open. With attrs empty, as after a commit, this is false and the list is reported
    // closed.
    const bool target = std::any_of(hIMC->attrs.begin(), hIMC->attrs.end(), [](BYTE a) {
        return a == ATTR_TARGET_CONVERTED || a == ATTR_TARGET_NOTCONVERTED;
    });
    if (target != hIMC->candidateOpen) {
        hIMC->candidateOpen = target;
        Notify(hIMC, target ? IMN_OPENCANDIDATE : IMN_CLOSECANDIDATE);
    }
    // The message's wParam carries the first UTF-16 unit of the result, or 0 without one.
    const WPARAM first = !hIMC->result.empty() ? (WPARAM)hIMC->result[0] : 0;
    if (IsWindow(hWnd))
        SendMessageA(hWnd, WM_IME_COMPOSITION, first, parts);
    // The end follows once no preedit is left. An event that commits one piece of text and brings
    // a new preedit sends a single WM_IME_COMPOSITION with both sets of parts, and the composition
    // goes on.
    if (hIMC->comp.empty() && IsWindow(hWnd)) {
        hIMC->composing = false;
        SendMessageA(hWnd, WM_IME_ENDCOMPOSITION, 0, 0);
    }
}

// Replaces the context's strings with those of one event and reports them. Result and preedit may
// arrive together; with neither, parts stays 0, which cancels a running composition.
void TakeEvent(HIMC hIMC, const QInputMethodEvent& event)
{
    hIMC->result = event.commitString().toStdU16String();
    hIMC->comp = event.preeditString().toStdU16String();
    // Defaults for whatever the event leaves out: every character is plain input and the cursor
    // stands at the end.
    hIMC->attrs.assign(hIMC->comp.size(), ATTR_INPUT);
    hIMC->cursor = (int)hIMC->comp.size();
    const auto& attributes = event.attributes();
    // A pass of its own, since a converted clause may be listed before the target and AttributeOf
    // has to know of the target for either.
    bool converting = false;
    for (const auto& a : attributes)
        if (a.type == QInputMethodEvent::TextFormat && a.value.value<QTextFormat>().toCharFormat().background().style() != Qt::NoBrush)
            converting = true;
    for (const auto& a : attributes) {
        if (a.type == QInputMethodEvent::Cursor) {
            hIMC->cursor = std::clamp(a.start, 0, (int)hIMC->comp.size());
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const BYTE attr = AttributeOf(a.value.value<QTextFormat>().toCharFormat(), converting);
            // The ranges come from the input method and are cut to the string: with 5 characters,
            // start 3 and length 10 fill 3 to 5. The lower bound of the end is from, so a negative
            // length fills nothing.
            const int from = std::clamp(a.start, 0, (int)hIMC->comp.size());
            const int to = std::clamp(a.start + a.length, from, (int)hIMC->comp.size());
            std::fill(hIMC->attrs.begin() + from, hIMC->attrs.begin() + to, attr);
        }
    }
    LPARAM parts = 0;
    if (!hIMC->result.empty())
        parts |= GCS_RESULTSTR | GCS_RESULTREADSTR;
    if (!hIMC->comp.empty())
        parts |= GCS_COMPSTR | GCS_COMPREADSTR | GCS_COMPATTR | GCS_CURSORPOS | GCS_DELTASTART;
    SendComposition(hIMC, parts);
    // The result is gone once the handlers have returned, so the window has to fetch it while
    // handling WM_IME_COMPOSITION.
    hIMC->result.clear();
}

// Where the display should put its candidate list, in this order: the excluded area, the point the
// program set, or the caret while no form has been set.
QRect CandidateRect(HIMC hIMC)
{
    if (hIMC->candidateSet) {
        const CANDIDATEFORM& c = hIMC->candidate;
        if (c.dwStyle & CFS_EXCLUDE)
            return QRect(QPoint(c.rcArea.left, c.rcArea.top), QPoint(c.rcArea.right, c.rcArea.bottom)).normalized();
        return QRect(c.ptCurrentPos.x, c.ptCurrentPos.y, 1, 1);
    }
    POINT caret{0, 0};
    GetCaretPos(&caret);
    // lfHeight may be negative (a character height rather than a cell height), so its magnitude
    // counts; 16 stands in when no font was set.
    const int height = hIMC->font.lfHeight != 0 ? std::abs((int)hIMC->font.lfHeight) : 16;
    return QRect(caret.x, caret.y, 1, height);
}

// Between the display and a routed window.
class InputMethodRouter : public QObject {
public:
    explicit InputMethodRouter(HWND hWnd) : m_hWnd(hWnd) {}

protected:
    // Returning true keeps an event from the widget's own handling; false lets it through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!IsWindow(m_hWnd))
            return false;
        if (event->type() == QEvent::InputMethod) {
            HIMC hIMC = ContextOf(m_hWnd);
            // The event is consumed either way: a closed context drops the text instead of leaving
            // it to the widget.
            if (hIMC->open)
                TakeEvent(hIMC, *static_cast<QInputMethodEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            HIMC hIMC = ContextOf(m_hWnd);
            if (query->queries() & Qt::ImEnabled)
                query->setValue(Qt::ImEnabled, true);
            if (query->queries() & Qt::ImCursorRectangle)
                query->setValue(Qt::ImCursorRectangle, CandidateRect(hIMC));
            if (query->queries() & Qt::ImHints)
                query->setValue(Qt::ImHints, (int)Qt::ImhNone);
            // No text around the caret is reported, and position 0 below is the one that fits an
            // empty text.
            if (query->queries() & Qt::ImSurroundingText)
                query->setValue(Qt::ImSurroundingText, QString());
            if (query->queries() & Qt::ImCursorPosition)
                query->setValue(Qt::ImCursorPosition, 0);
            query->accept();
            return true;
        }
        return false;
    }

private:
    HWND m_hWnd;
};

// Makes the input method ask for the cursor rectangle again, which leads through the event filter
// to CandidateRect. Without a GUI application there is nothing to update.
void UpdateDisplay()
{
    if (qGuiApp != nullptr)
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

} // namespace

BOOL ImmRouteWindow(HWND hWnd)
{
    QWidget* widget = AfxWidgetFromHandle(hWnd);
    if (widget == nullptr)
        return FALSE;
    // The property marks a widget that already has its filter, so repeated calls succeed without
    // adding another.
    if (widget->property("k63ImmRouted").toBool())
        return TRUE;
    widget->setProperty("k63ImmRouted", true);
    widget->setAttribute(Qt::WA_InputMethodEnabled, true);
    auto* router = new InputMethodRouter(hWnd);
    // The widget owns the router, which therefore goes when the widget is deleted.
    router->setParent(widget);
    widget->installEventFilter(router);
    ContextOf(hWnd);
    return TRUE;
}

HIMC ImmGetContext(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return nullptr;
    // Contexts of windows that are gone go when a context is next asked for.
    auto& contexts = Contexts();
    for (auto it = contexts.begin(); it != contexts.end();)
        it = IsWindow(it->first) ? std::next(it) : contexts.erase(it);
    // This drops the link alone; a context from ImmCreateContext stays alive until
    // ImmDestroyContext.
    auto& associations = Associations();
    for (auto it = associations.begin(); it != associations.end();)
        it = IsWindow(it->first) ? std::next(it) : associations.erase(it);
    return ContextOf(hWnd);
}

// Nothing is counted or freed here; the answer just says whether the handle is known.
BOOL ImmReleaseContext(HWND, HIMC hIMC)
{
    return IsContext(hIMC);
}

namespace {

// Copies what fits of bytes into the caller's buffer; the needed size when
// there is no buffer.
LONG CopyOut(const void* bytes, size_t size, size_t unit, LPVOID lpBuf, DWORD dwBufLen)
{
    if (lpBuf == nullptr || dwBufLen == 0)
        return (LONG)size;
    // Rounds down to whole units: 5 bytes of room for 2-byte characters take 4. No terminator is
    // written.
    const size_t n = std::min<size_t>(size, dwBufLen) / unit * unit;
    if (n > 0)
        std::memcpy(lpBuf, bytes, n);
    return (LONG)n;
}

std::string Narrow(const std::u16string& text)
{
    if (text.empty())
        return std::string();
    const auto* wide = reinterpret_cast<LPCWSTR>(text.data());
    // The first call measures and the second fills. An empty text returned earlier, since the
    // conversion treats a length of 0 as an error.
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)std::max(n, 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, (int)text.size(), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

// Bytes that the first chars UTF-16 units take in the ANSI code page; a count past the end means
// the whole text.
int NarrowLength(const std::u16string& text, size_t chars)
{
    return (int)Narrow(text.substr(0, std::min(chars, text.size()))).size();
}

// The narrow text, or as many whole characters of it as the buffer holds.
LONG CopyOutNarrow(const std::u16string& text, LPVOID lpBuf, DWORD dwBufLen)
{
    const std::string bytes = Narrow(text);
    if (lpBuf == nullptr || dwBufLen == 0 || bytes.size() <= dwBufLen)
        return CopyOut(bytes.data(), bytes.size(), 1, lpBuf, dwBufLen);
    // Lengthens the prefix one unit at a time and keeps the last byte count that fits. With two
    // characters of 3 bytes each and 5 bytes of room, the lengths are 3 and 6, so 3 bytes are
    // copied.
    size_t fits = 0;
    for (size_t chars = 1; chars <= text.size(); chars++) {
        const size_t n = (size_t)NarrowLength(text, chars);
        if (n > dwBufLen)
            break;
        fits = n;
    }
    // If not even the first character fits, fits is 0 and so is the return value.
    return CopyOut(bytes.data(), fits, 1, lpBuf, (DWORD)fits);
}

} // namespace

// Returns -1 for an unknown handle. No separate reading is kept, so the READ parts give the same
// data as the plain ones; parts that are not kept, such as clauses, give 0.
LONG ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen)
{
    if (!IsContext(hIMC))
        return -1;
    switch (dwIndex) {
    case GCS_COMPSTR:
    case GCS_COMPREADSTR:
        return CopyOut(hIMC->comp.data(), hIMC->comp.size() * 2, 2, lpBuf, dwBufLen);
    case GCS_RESULTSTR:
    case GCS_RESULTREADSTR:
        return CopyOut(hIMC->result.data(), hIMC->result.size() * 2, 2, lpBuf, dwBufLen);
    case GCS_COMPATTR:
    case GCS_COMPREADATTR:
        return CopyOut(hIMC->attrs.data(), hIMC->attrs.size(), 1, lpBuf, dwBufLen);
    case GCS_CURSORPOS:
        // The position is the return value itself; the buffer is not touched.
        return hIMC->cursor;
    case GCS_DELTASTART:
        return 0;
    default:
        return 0;
    }
}

LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen)
{
    if (!IsContext(hIMC))
        return -1;
    switch (dwIndex) {
    case GCS_COMPSTR:
    case GCS_COMPREADSTR:
        return CopyOutNarrow(hIMC->comp, lpBuf, dwBufLen);
    case GCS_RESULTSTR:
    case GCS_RESULTREADSTR:
        return CopyOutNarrow(hIMC->result, lpBuf, dwBufLen);
    case GCS_COMPATTR:
    case GCS_COMPREADATTR: {
        // Repeats each attribute for every byte of its character, so that attributes line up with
        // the narrow string: a character of two bytes gets its attribute twice. This relies on
        // attrs being as long as comp.
        std::vector<BYTE> attrs;
        for (size_t i = 0; i < hIMC->comp.size(); i++)
            attrs.insert(attrs.end(), (size_t)NarrowLength(hIMC->comp.substr(i, 1), 1), hIMC->attrs[i]);
        return CopyOut(attrs.data(), attrs.size(), 1, lpBuf, dwBufLen);
    }
    case GCS_CURSORPOS:
        // Converts the text before the cursor and counts its bytes, since the narrow form's
        // position is in bytes.
        return NarrowLength(hIMC->comp, (size_t)hIMC->cursor);
    default:
        return 0;
    }
}

BOOL ImmSetCandidateWindow(HIMC hIMC, LPCANDIDATEFORM lpCandidate)
{
    if (!IsContext(hIMC) || lpCandidate == nullptr)
        return FALSE;
    hIMC->candidate = *lpCandidate;
    // From here on CandidateRect uses this form instead of the caret.
    hIMC->candidateSet = true;
    UpdateDisplay();
    return TRUE;
}

// A context keeps a single form, so the index is not looked at; the call fails until
// ImmSetCandidateWindow has stored one.
BOOL ImmGetCandidateWindow(HIMC hIMC, DWORD, LPCANDIDATEFORM lpCandidate)
{
    if (!IsContext(hIMC) || lpCandidate == nullptr || !hIMC->candidateSet)
        return FALSE;
    *lpCandidate = hIMC->candidate;
    return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm)
{
    if (!IsContext(hIMC) || lpCompForm == nullptr)
        return FALSE;
    hIMC->composition = *lpCompForm;
    UpdateDisplay();
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm)
{
    if (!IsContext(hIMC) || lpCompForm == nullptr)
        return FALSE;
    *lpCompForm = hIMC->composition;
    return TRUE;
}

BOOL ImmSetCompositionFontA(HIMC hIMC, LPLOGFONTA lplf)
{
    if (!IsContext(hIMC) || lplf == nullptr)
        return FALSE;
    // The height serves CandidateRect the next time the display asks; no update is requested here.
    hIMC->font = *lplf;
    return TRUE;
}

BOOL ImmGetCompositionFontA(HIMC hIMC, LPLOGFONTA lplf)
{
    if (!IsContext(hIMC) || lplf == nullptr)
        return FALSE;
    *lplf = hIMC->font;
    return TRUE;
}

// Handles completing and cancelling; other actions and values return FALSE and change nothing.
BOOL ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD)
{
    if (!IsContext(hIMC) || dwAction != NI_COMPOSITIONSTR)
        return FALSE;
    if (dwIndex == CPS_COMPLETE) {
        if (!hIMC->comp.empty()) {
            // The text moves to result and comp is emptied before the send, so SendComposition
            // reports the result and then ends the composition.
            hIMC->result = hIMC->comp;
            hIMC->comp.clear();
            hIMC->attrs.clear();
            hIMC->cursor = 0;
            SendComposition(hIMC, GCS_RESULTSTR | GCS_RESULTREADSTR);
            hIMC->result.clear();
        }
        // The display's input method still holds its own preedit, so it has to be told as well,
        // even when comp was empty.
        if (qGuiApp != nullptr)
            QGuiApplication::inputMethod()->commit();
        return TRUE;
    }
    if (dwIndex == CPS_CANCEL) {
        const bool had = !hIMC->comp.empty();
        hIMC->comp.clear();
        hIMC->attrs.clear();
        hIMC->cursor = 0;
        // Parts of 0 tell the window of the cancel, and as comp is empty by now, SendComposition
        // sends the end too.
        if (had)
            SendComposition(hIMC, 0);
        // Reached with composing still true when comp was already empty and nothing was sent
        // above. After a SendComposition that ended the composition the flag is false, so the end
        // is not sent twice.
        if (hIMC->composing && IsWindow(hIMC->hWnd)) {
            hIMC->composing = false;
            SendMessageA(hIMC->hWnd, WM_IME_ENDCOMPOSITION, 0, 0);
        }
        if (qGuiApp != nullptr)
            QGuiApplication::inputMethod()->reset();
        return TRUE;
    }
    return FALSE;
}

BOOL ImmGetOpenStatus(HIMC hIMC)
{
    return IsContext(hIMC) && hIMC->open;
}

BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen)
{
    if (!IsContext(hIMC))
        return FALSE;
    // An unchanged state sends no notification and leaves a composition alone.
    if (hIMC->open == (fOpen != FALSE))
        return TRUE;
    // Changed before the notification, so a handler that calls ImmGetOpenStatus sees the new
    // state.
    hIMC->open = fOpen != FALSE;
    if (IsWindow(hIMC->hWnd))
        SendMessageA(hIMC->hWnd, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
    if (!hIMC->open) {
        // The pending composition goes with the input method.
        hIMC->comp.clear();
        hIMC->attrs.clear();
        hIMC->cursor = 0;
        // Here the window gets the end message without the empty WM_IME_COMPOSITION that a cancel
        // sends first.
        if (hIMC->composing && IsWindow(hIMC->hWnd)) {
            hIMC->composing = false;
            SendMessageA(hIMC->hWnd, WM_IME_ENDCOMPOSITION, 0, 0);
        }
        if (qGuiApp != nullptr)
            QGuiApplication::inputMethod()->reset();
    }
    return TRUE;
}

// The new context has no window until ImmAssociateContext gives it one, and the IsWindow checks
// keep it from sending messages until then.
HIMC ImmCreateContext()
{
    auto context = std::make_unique<HIMC__>();
    HIMC hIMC = context.get();
    Created().emplace(hIMC, std::move(context));
    return hIMC;
}

BOOL ImmDestroyContext(HIMC hIMC)
{
    // Looks among the created contexts alone, so a window's own context cannot be destroyed
    // through this call.
    auto found = Created().find(hIMC);
    if (found == Created().end())
        return FALSE;
    // The links go before the context is freed; otherwise ContextOf would hand out a dangling
    // pointer for those windows.
    auto& associations = Associations();
    for (auto it = associations.begin(); it != associations.end();)
        it = it->second == hIMC ? associations.erase(it) : std::next(it);
    Created().erase(found);
    return TRUE;
}

HIMC ImmAssociateContext(HWND hWnd, HIMC hIMC)
{
    if (!IsWindow(hWnd))
        return nullptr;
    // Taken before the change and returned, so the caller can associate it again later. It is
    // never null, as ContextOf makes the window's own context if need be.
    HIMC previous = ContextOf(hWnd);
    // Null or an unknown handle removes the association, which puts the window back on its own
    // context.
    if (hIMC == nullptr || !IsContext(hIMC)) {
        Associations().erase(hWnd);
        return previous;
    }
    // The context sends its messages to this window from now on.
    hIMC->hWnd = hWnd;
    Associations()[hWnd] = hIMC;
    return previous;
}

namespace {

std::map<HKL, DWORD>& LayoutProperties()
{
    static std::map<HKL, DWORD> properties;
    return properties;
}

} // namespace

// A layout with no word set reports composing at the caret and Unicode strings; an index other
// than IGP_PROPERTY gives 0.
DWORD ImmGetProperty(HKL hKL, DWORD fdwIndex)
{
    if (fdwIndex != IGP_PROPERTY)
        return 0;
    auto found = LayoutProperties().find(hKL);
    return found != LayoutProperties().end() ? found->second : (DWORD)(IME_PROP_AT_CARET | IME_PROP_UNICODE);
}

void ImmSetLayoutProperty(HKL hKL, DWORD dwProperty)
{
    // Replaces the whole word, so the caller must include every bit it wants reported, the
    // defaults among them.
    LayoutProperties()[hKL] = dwProperty;
}
