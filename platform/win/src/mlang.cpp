// The multi-language component over the code-page catalogue and its converters.
#include "win/mlang.h"

#include "codepage_codec.h"
#include "mlang_shift.h"
#include "win/codepage.h"

#include <atomic>
#include <cstring>
#include <string>

using namespace wincp;

namespace {

// Describes the catalogue's code pages and converts text between them and UTF-16. The lookups and
// conversions find their row through ComponentRow, then fill a description or run a decoder or
// encoder into a bounded output. The conversion methods keep no state in the object: sizes go in
// and come back through the caller's pointers, and the shift state of a decoded stream travels in
// *pdwMode from call to call. The flag below is consulted only when an object is created.
std::atomic<bool> g_available{true};

// Given to every page described; only MIMECONTF_VALID_NLS depends on the row.
constexpr DWORD kCommonFlags = MIMECONTF_VALID | MIMECONTF_IMPORT | MIMECONTF_EXPORT |
                               MIMECONTF_BROWSER | MIMECONTF_SAVABLE_BROWSER |
                               MIMECONTF_MAILNEWS | MIMECONTF_SAVABLE_MAILNEWS |
                               MIMECONTF_MIME_LATEST;
// 1200 is the Windows identifier of little-endian UTF-16; UTF-8 and UTF-7 report it as their
// family.
constexpr UINT kUnicodeFamily = 1200;

// The code pages of the component: all the catalogue has but the symbol page.
const CodePageRow* ComponentRow(UINT codePage)
{
    // An unknown page and the symbol page both give null, so callers treat them alike as
    // unsupported.
    const CodePageRow* row = FindCodePage(codePage);
    return row && row->road != Road::Symbol ? row : nullptr;
}

// The Windows code page of the row's script, from its GDI character set.
UINT FamilyOf(const CodePageRow& row)
{
    // Pages sharing a character set share a family: each row with 204 belongs to 1251, whatever
    // its own number. A row with an unlisted character set is its own family, apart from the two
    // Unicode pages.
    switch (row.gdiCharset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return row.codePage == CP_UTF8 || row.codePage == CP_UTF7 ? kUnicodeFamily
                                                                 : row.codePage;
    }
}

// N comes from the array itself, so a field of 32 units takes at most 31 and a terminator. Longer
// text is cut, and null text gives an empty field.
template <size_t N>
void CopyText(WCHAR (&field)[N], const char16_t* text)
{
    size_t i = 0;
    for (; text && text[i] && i + 1 < N; ++i)
        field[i] = text[i];
    field[i] = 0;
}

void Describe(const CodePageRow& row, MIMECPINFO& info)
{
    // Has to come first: it clears the caller's old content, including what lies behind each
    // terminator.
    std::memset(&info, 0, sizeof info);
    info.dwFlags = kCommonFlags | (row.system ? MIMECONTF_VALID_NLS : 0);
    info.uiCodePage = row.codePage;
    info.uiFamilyCodePage = FamilyOf(row);
    CopyText(info.wszDescription, row.description);
    CopyText(info.wszWebCharset, row.webCharset);
    CopyText(info.wszHeaderCharset, row.webCharset);
    CopyText(info.wszBodyCharset, row.webCharset);
    CopyText(info.wszFixedWidthFont, u"monospace");
    CopyText(info.wszProportionalFont, u"sans-serif");
    info.bGDICharset = row.gdiCharset;
}

// The fallback text in the code page, "?" when it has no such characters.
std::string_view FallbackBytes(const CodePageRow& row, const WCHAR* fallback, char (&buffer)[16])
{
    if (!fallback || !*fallback)
        return DefaultCharOf(row);
    // The result may point into the caller's buffer, which must therefore outlive it.
    ByteOut out(buffer, sizeof buffer);
    bool usedDefault = false;
    EncodeOptions options;
    options.usedDefault = &usedDefault;
    const Outcome outcome =
        Encode(row, std::u16string_view(fallback, std::char_traits<char16_t>::length(fallback)), out, options);
    // The fallback is used whole or not at all: it must encode completely within 16 bytes, without
    // a substituted character, and give at least one byte.
    if (outcome.status != Status::Done || usedDefault || out.Count() == 0)
        return DefaultCharOf(row);
    return std::string_view(buffer, out.Count());
}

} // namespace

std::vector<MIMECPINFO> CMultiLanguage::EnumCodePages(DWORD grfFlags) const
{
    std::vector<MIMECPINFO> list;
    for (const CodePageRow& row : AllCodePages()) {
        if (!ComponentRow(row.codePage))
            continue;
        MIMECPINFO info;
        Describe(row, info);
        // Every requested bit must be set, so grfFlags of 0 lists all the component's pages.
        if ((info.dwFlags & grfFlags) == grfFlags)
            list.push_back(info);
    }
    return list;
}

HRESULT CMultiLanguage::GetCodePageInfo(UINT uiCodePage, PMIMECPINFO pCodePageInfo) const
{
    if (!pCodePageInfo)
        return E_INVALIDARG;
    // The lookup comes before any write, so a failed call leaves the caller's structure as it was.
    const CodePageRow* row = ComponentRow(uiCodePage);
    if (!row)
        return E_FAIL;
    Describe(*row, *pCodePageInfo);
    return S_OK;
}

HRESULT CMultiLanguage::GetFamilyCodePage(UINT uiCodePage, UINT* puiFamilyCodePage) const
{
    if (!puiFamilyCodePage)
        return E_INVALIDARG;
    const CodePageRow* row = ComponentRow(uiCodePage);
    if (!row)
        return E_FAIL;
    *puiFamilyCodePage = FamilyOf(*row);
    return S_OK;
}

HRESULT CMultiLanguage::ConvertStringToUnicodeEx(DWORD* pdwMode, DWORD dwEncoding,
                                                 const CHAR* pSrcStr, UINT* pcSrcSize,
                                                 WCHAR* pDstStr, UINT* pcDstSize, DWORD dwFlag,
                                                 const WCHAR* lpFallBack) const
{
    // A null source is accepted only with an explicit size of 0, which also keeps strlen below
    // from getting a null pointer.
    if (!pcDstSize || (!pSrcStr && (!pcSrcSize || *pcSrcSize != 0)))
        return E_INVALIDARG;
    const CodePageRow* row = ComponentRow(dwEncoding);
    // S_FALSE passes a SUCCEEDED test, so callers must compare with S_OK to notice an unsupported
    // page. The size pointers are left unchanged.
    if (!row)
        return S_FALSE;
    // A missing size or -1 means zero-terminated text; the terminator is not part of the source.
    const size_t length = !pcSrcSize || *pcSrcSize == static_cast<UINT>(-1)
                              ? std::strlen(pSrcStr)
                              : static_cast<size_t>(*pcSrcSize);
    const std::string_view src(pSrcStr ? pSrcStr : "", length);

    DecodeOptions options;
    options.keepIncompleteTail = true;
    const char16_t questionMark[] = u"?";
    if (dwFlag & MLCONVCHARF_USEDEFCHAR)
        options.replacement = lpFallBack && *lpFallBack
                                  ? std::u16string_view(lpFallBack, std::char_traits<char16_t>::length(lpFallBack))
                                  : std::u16string_view(questionMark, 1);
    DWORD mode = pdwMode ? *pdwMode : 0;
    // A null destination has capacity 0, whatever *pcDstSize says.
    WideOut out(pDstStr, pDstStr ? *pcDstSize : 0);
    Outcome outcome;
    // HZ keeps one bit of state, whether the text is inside a GB section. Other shifting pages on
    // the iconv road get a prelude built from the old mode. The remaining pages ignore the mode
    // and hand it back unchanged.
    if (row->shift == Shift::Hz) {
        bool inGb = (mode & 1) != 0;
        outcome = DecodeHz(src, out, options, inGb);
        mode = inGb ? 1 : 0;
    } else if (row->road == Road::Iconv && row->shift != Shift::None) {
        outcome = DecodeIconv(*row, src, out, options, ShiftPrelude(row->shift, mode));
        // Only consumed bytes count towards the new mode, because the caller passes the rest again
        // in the next call.
        mode = ShiftAfter(row->shift, mode, src.substr(0, outcome.consumed));
    } else {
        outcome = Decode(*row, src, out, options);
    }
    // Returns before the mode and sizes are written, so the caller's values survive a failure.
    if (outcome.status == Status::Invalid)
        return E_FAIL;
    // Both sizes change meaning on return: *pcSrcSize becomes the bytes consumed and *pcDstSize
    // the UTF-16 units produced.
    if (pdwMode)
        *pdwMode = mode;
    if (pcSrcSize)
        *pcSrcSize = static_cast<UINT>(outcome.consumed);
    *pcDstSize = static_cast<UINT>(out.Count());
    return S_OK;
}

HRESULT CMultiLanguage::ConvertStringFromUnicodeEx(DWORD* pdwMode, DWORD dwEncoding,
                                                   const WCHAR* pSrcStr, UINT* pcSrcSize,
                                                   CHAR* pDstStr, UINT* pcDstSize, DWORD dwFlag,
                                                   const WCHAR* lpFallBack) const
{
    if (!pcDstSize || (!pSrcStr && (!pcSrcSize || *pcSrcSize != 0)))
        return E_INVALIDARG;
    const CodePageRow* row = ComponentRow(dwEncoding);
    if (!row)
        return S_FALSE;
    // Source sizes count UTF-16 units here, destination sizes bytes.
    const size_t length = !pcSrcSize || *pcSrcSize == static_cast<UINT>(-1)
                              ? std::char_traits<char16_t>::length(pSrcStr)
                              : static_cast<size_t>(*pcSrcSize);
    const std::u16string_view src(pSrcStr ? pSrcStr : u"", length);

    // options.defaultChar may point into this array, so it has to live until Encode returns.
    char fallback[16];
    EncodeOptions options;
    // Either flag selects numeric entities; a request for named ones gives the same setting.
    options.numericEntities = (dwFlag & (MLCONVCHARF_NCR_ENTITIZE | MLCONVCHARF_NAME_ENTITIZE)) != 0;
    if (dwFlag & MLCONVCHARF_USEDEFCHAR)
        options.defaultChar = FallbackBytes(*row, lpFallBack, fallback);
    ByteOut out(pDstStr, pDstStr ? *pcDstSize : 0);
    const Outcome outcome = Encode(*row, src, out, options);
    if (outcome.status == Status::Invalid)
        return E_FAIL;
    // Every conversion ends back in the initial shift state.
    if (pdwMode)
        *pdwMode = 0;
    if (pcSrcSize)
        *pcSrcSize = static_cast<UINT>(outcome.consumed);
    *pcDstSize = static_cast<UINT>(out.Count());
    return S_OK;
}

// Returns null while the component is switched off; otherwise the caller owns the new object.
std::unique_ptr<CMultiLanguage> CreateMultiLanguage()
{
    if (!g_available.load(std::memory_order_relaxed))
        return nullptr;
    return std::make_unique<CMultiLanguage>();
}

void SetMultiLanguageAvailable(bool available)
{
    // Relaxed order is enough because the flag guards no other data. Objects created earlier keep
    // working after a switch to false.
    g_available.store(available, std::memory_order_relaxed);
}
