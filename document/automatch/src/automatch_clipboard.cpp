// The renderings of recognised items put on the clipboard, for a user who
// wants to see how a locale may write a date, a time or a number.
#include <cstring>
#include <vector>

#include "afxui/wininput.h"
#include "document/amlocale.h"
#include "document/automatch.h"
#include "win/system.h"

namespace {

// Every pattern of the item's kind for a date or a time, the one form of a
// number or an acronym; each text once.
std::vector<CUString> Renderings(const CAutoMatchLocale& locale, const CAMFormat& item)
{
    std::vector<CUString> texts;
    auto add = [&texts](const CUString& text) {
        if (text.IsEmpty())
            return;
        for (const CUString& known : texts)
            if (known == text)
                return;
        texts.push_back(text);
    };
    const CAMFormat::FType type = item.GetType();
    if (type == CAMFormat::DateTime || type == CAMFormat::Date || type == CAMFormat::Time) {
        const int first = static_cast<int>(type) * 4;
        for (int index = first; index < first + 4; ++index) {
            const CAMFormat pattern(&locale, item.m_value, index, CUString());
            add(locale.FormatString(&item, nullptr, &pattern));
        }
    } else {
        add(locale.FormatString(&item, nullptr, nullptr));
    }
    return texts;
}

void AppendRenderings(CUString& text, const WCHAR* heading, const CAutoMatchLocale& locale, const CAMFormat& item)
{
    text += heading;
    for (const CUString& rendering : Renderings(locale, item)) {
        text += rendering;
        text += u"\r\n";
    }
}

void PutUnicodeText(const CUString& text)
{
    const SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(WCHAR);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == NULL)
        return;
    std::memcpy(GlobalLock(block), static_cast<const WCHAR*>(text), bytes);
    GlobalUnlock(block);
    if (!OpenClipboard(NULL)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, block) == NULL)
        GlobalFree(block);
    CloseClipboard();
}

} // namespace

void AMCopyDTFormatStringsToClipboar(HAMLOCALE hLocale, HAMFORMAT hOld, HAMFORMAT hNew)
{
    if (hLocale == nullptr || hOld == nullptr)
        return;
    CUString text;
    AppendRenderings(text, u"Possible Old Translations:\r\n", *hLocale, *hOld);
    if (hNew != nullptr)
        AppendRenderings(text, u"Possible New Translations:\r\n", *hLocale, *hNew);
    PutUnicodeText(text);
}
