// The clipboard over the desktop's. Every format is kept under a type of
// this suite's own, so that programs of the suite get back exactly what
// was put there; plain text is offered to and taken from other programs.
// 8-bit text is tagged with its locale (CF_LOCALE): a reader converts it
// with that locale's code page, not its own.
#include "display.h"
#include "window_record.h"

#include "afxui/wininput.h"
#include "win/codepage.h"
#include "win/nls.h"
#include "win/system.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One state serves every clipboard call. EmptyClipboard or the first SetClipboardData creates
// `pending`, later calls add formats to it, and CloseClipboard hands it to the desktop. While
// `pending` exists, reads see it instead of the desktop's contents, so a window can read back what
// it has just put.
struct ClipboardState {
    HWND open = nullptr;      // the window that has it open (or none, open to the thread)
    bool isOpen = false;
    bool changed = false;     // written since it was opened
    HWND owner = nullptr;
    std::unique_ptr<QMimeData> pending; // what is written, published on closing
    // GetClipboardData's results belong to this list: a caller copies what it needs before
    // CloseClipboard and doesn't free them itself.
    std::vector<HGLOBAL> handed;        // blocks read while open, freed on closing
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

std::map<std::string, UINT>& RegisteredFormats()
{
    static std::map<std::string, UINT> formats;
    return formats;
}

// Windows keeps 0xC000 to 0xFFFF for registered formats, so these numbers stay clear of the CF_
// constants.
constexpr UINT kFirstRegistered = 0xC000;

// The number is written in decimal at the very end, so CF_UNICODETEXT (13) becomes
// "application/x-k63-clipboard-13". EnumClipboardFormats parses it back from there, so the two
// must change together.
QString MimeOf(UINT format)
{
    return QStringLiteral("application/x-k63-clipboard-%1").arg(format);
}

// The result belongs to `pending` or to the display's clipboard; callers use it at once and
// neither free nor keep it.
const QMimeData* Current()
{
    ClipboardState& state = State();
    if (state.pending != nullptr)
        return state.pending.get();
    afxui::EnsureDisplay();
    return QApplication::clipboard()->mimeData();
}

// Copies the bytes to a new global block and records it in `handed`, which makes CloseClipboard
// responsible for freeing it. Null when the allocation fails.
HGLOBAL BlockOf(const QByteArray& bytes)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)bytes.size());
    if (hMem == nullptr)
        return nullptr;
    std::memcpy(GlobalLock(hMem), bytes.constData(), (size_t)bytes.size());
    GlobalUnlock(hMem);
    State().handed.push_back(hMem);
    return hMem;
}

// The code page 8-bit clipboard text is in: the tagged locale's, else the process's.
UINT TextCodePage(const QMimeData* data)
{
    const QByteArray locale = data->data(MimeOf(CF_LOCALE));
    // A missing format yields an empty array, so this one test covers both no tag and a tag too
    // short to hold a locale.
    if (locale.size() >= (int)sizeof(DWORD)) {
        DWORD lcid = 0;
        std::memcpy(&lcid, locale.constData(), sizeof lcid);
        char codePage[16] = "";
        // The code page comes back as digits, such as "1252" for US English. Locales that have
        // only Unicode report "0", which falls through to the process's code page.
        if (GetLocaleInfoA(lcid, LOCALE_IDEFAULTANSICODEPAGE, codePage, sizeof codePage) > 0 && atoi(codePage) != 0)
            return (UINT)atoi(codePage);
    }
    return GetACP();
}

QString Decode8Bit(const QByteArray& bytes, UINT codePage)
{
    // A block may be larger than its text or lack a terminator, so the length ends at the first
    // zero byte or at the end of the block, whichever comes first.
    const int length = (int)strnlen(bytes.constData(), (size_t)bytes.size());
    const int wide = MultiByteToWideChar(codePage, 0, bytes.constData(), length, nullptr, 0);
    std::u16string text((size_t)wide, u'\0');
    MultiByteToWideChar(codePage, 0, bytes.constData(), length, reinterpret_cast<LPWSTR>(text.data()), wide);
    return QString::fromStdU16String(text);
}

QByteArray Encode8Bit(const QString& text, UINT codePage)
{
    const std::u16string wide = text.toStdU16String();
    const int length = WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWSTR>(wide.data()), (int)wide.size(),
                                           nullptr, 0, nullptr, nullptr);
    // The measured length has no terminator because the input length was given explicitly; the
    // extra zero byte supplies it. "ab" in a single-byte code page gives 3 bytes.
    QByteArray bytes(length + 1, '\0');
    WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWSTR>(wide.data()), (int)wide.size(), bytes.data(), length,
                        nullptr, nullptr);
    return bytes;
}

// Two bytes for each UTF-16 unit, then a two-byte terminator: "ab" gives 6 bytes.
QByteArray UnicodeBytes(const QString& text)
{
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), (int)(text.size() * 2));
    bytes.append(2, '\0');
    return bytes;
}

// The text of our own formats, Unicode first; null when there is none.
QString TextOf(const QMimeData* data)
{
    if (data->hasFormat(MimeOf(CF_UNICODETEXT))) {
        const QByteArray wide = data->data(MimeOf(CF_UNICODETEXT));
        // The size is halved to count UTF-16 units, and the text is cut at the first zero unit,
        // since the stored block can carry its terminator and further bytes after it.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.constData()), (qsizetype)(wide.size() / 2))
            .section(QChar(u'\0'), 0, 0);
    }
    if (data->hasFormat(MimeOf(CF_TEXT)))
        return Decode8Bit(data->data(MimeOf(CF_TEXT)), TextCodePage(data));
    // OEM text ignores the locale tag, which applies to CF_TEXT alone.
    if (data->hasFormat(MimeOf(CF_OEMTEXT)))
        return Decode8Bit(data->data(MimeOf(CF_OEMTEXT)), GetOEMCP());
    return QString();
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& state = State();
    // There is no nesting: a second open fails until CloseClipboard, even for the same window.
    if (state.isOpen)
        return FALSE;
    state.isOpen = true;
    state.open = hWndNewOwner;
    state.changed = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& state = State();
    if (!state.isOpen)
        return FALSE;
    if (state.changed && state.pending != nullptr) {
        // Other programs read the text, once the locale tag is known.
        const QString text = TextOf(state.pending.get());
        if (!text.isNull())
            state.pending->setText(text);
        afxui::EnsureDisplay();
        // The display's clipboard takes ownership of the data, hence release() rather than get().
        QApplication::clipboard()->setMimeData(state.pending.release());
    }
    state.pending.reset();
    for (HGLOBAL hMem : state.handed)
        GlobalFree(hMem);
    state.handed.clear();
    state.isOpen = false;
    state.open = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& state = State();
    if (!state.isOpen)
        return FALSE;
    // An empty set replaces whatever was there, so closing without any SetClipboardData publishes
    // an empty clipboard.
    state.pending = std::make_unique<QMimeData>();
    state.changed = true;
    // The owner is the window given to OpenClipboard, possibly null. It stays after closing, until
    // the next EmptyClipboard.
    state.owner = state.open;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipboardState& state = State();
    if (!state.isOpen || hMem == nullptr)
        return nullptr;
    if (state.pending == nullptr) {
        // Adding to what is there: start from a copy of it.
        state.pending = std::make_unique<QMimeData>();
        // Publishing replaces the whole clipboard, so without this copy adding one format would
        // drop all the others.
        if (const QMimeData* current = QApplication::clipboard()->mimeData())
            for (const QString& type : current->formats())
                state.pending->setData(type, current->data(type));
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(hMem));
    // The whole block is kept, including anything after a text's terminator; the readers of text
    // cut it there.
    QByteArray data(bytes, (int)GlobalSize(hMem));
    GlobalUnlock(hMem);
    // The block is taken over from the caller and its bytes are already copied. The handle
    // returned below only signals success and must not be used again.
    GlobalFree(hMem);
    state.pending->setData(MimeOf(uFormat), data);
    state.changed = true;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    ClipboardState& state = State();
    if (!state.isOpen)
        return nullptr;
    const QMimeData* data = Current();
    if (data == nullptr)
        return nullptr;
    // An exact match comes first, so a format is returned byte for byte and conversion is left to
    // text that was stored in another form.
    if (data->hasFormat(MimeOf(uFormat)))
        return BlockOf(data->data(MimeOf(uFormat)));
    // Text in the other forms, as converted from what is there.
    QString text = TextOf(data);
    // Null means that none of the suite's text formats is present; only then is plain text from
    // other programs used.
    if (text.isNull()) {
        if (!data->hasText())
            return nullptr;
        text = data->text();
    }
    switch (uFormat) {
    case CF_UNICODETEXT: return BlockOf(UnicodeBytes(text));
    case CF_TEXT:
    case CF_OEMTEXT: return BlockOf(Encode8Bit(text, uFormat == CF_OEMTEXT ? GetOEMCP() : TextCodePage(data)));
    default: return nullptr;
    }
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    // Unlike GetClipboardData, this works without the clipboard being open.
    const QMimeData* data = Current();
    if (data == nullptr)
        return FALSE;
    if (data->hasFormat(MimeOf(format)))
        return TRUE;
    const bool anyText = data->hasText() || data->hasFormat(MimeOf(CF_TEXT)) || data->hasFormat(MimeOf(CF_UNICODETEXT));
    // One form of text is enough to offer the others, because GetClipboardData converts between
    // them.
    return (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) && anyText;
}

UINT RegisterClipboardFormatA(LPCSTR lpszFormat)
{
    if (lpszFormat == nullptr || *lpszFormat == '\0')
        return 0;
    auto& formats = RegisteredFormats();
    // Names are compared without regard to case, so "My Format" and "MY FORMAT" share one number.
    std::string name = QString::fromUtf8(lpszFormat).toLower().toStdString();
    auto found = formats.find(name);
    if (found != formats.end())
        return found->second;
    // Entries are never removed, so the map's size gives the next free number: 0xC000 for the
    // first name, 0xC001 for the second.
    const UINT format = kFirstRegistered + (UINT)formats.size();
    formats.emplace(name, format);
    return format;
}

int CountClipboardFormats()
{
    int count = 0;
    // Each result is passed back in to get the next one, and 0 ends the walk.
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
        count++;
    return count;
}

UINT EnumClipboardFormats(UINT format)
{
    const QMimeData* data = Current();
    if (data == nullptr)
        return 0;
    std::vector<UINT> formats;
    // MimeOf(0) ends in "0"; chopping that digit leaves the prefix shared by all the suite's
    // types.
    const QString prefix = MimeOf(0).chopped(1);
    for (const QString& type : data->formats())
        if (type.startsWith(prefix))
            formats.push_back(type.mid(prefix.size()).toUInt());
    // Text from another program has none of the suite's types, so the two forms it can be
    // converted to are listed instead.
    if (formats.empty() && data->hasText())
        formats = {CF_UNICODETEXT, CF_TEXT};
    // The next format is the smallest one above the argument, which needs ascending order. With 1,
    // 13 and 16 present, 0 gives 1, 1 gives 13, 13 gives 16, and 16 gives 0.
    std::sort(formats.begin(), formats.end());
    for (UINT candidate : formats)
        if (candidate > format)
            return candidate;
    return 0;
}

HWND GetClipboardOwner()
{
    return State().owner;
}
