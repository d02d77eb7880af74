// Entities, tags, quotes and the index string of a term or text value.
#include "termbase/tbtext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unicode/ustring.h>

#include "tb_index_string.h"
#include "termbase/tblanguages.h"
#include "textcore/languages.h"
#include "win/codepage.h"

namespace {

const char kNbspUtf8[] = "\xC2\xA0";

bool IsLead(UINT codePage, unsigned char b)
{
    return codePage != CP_UTF8 && b >= 0x80 && IsDBCSLeadByteEx(codePage, b);
}

// Text in the code page (UTF-8 for 65001) and back.
CString ToBytes(UINT codePage, const CUString& text)
{
    CString out;
    if (codePage == CP_UTF8)
        UnicodeToUtf8(text, out, 0);
    else
        UnicodeToMbcs(codePage, text, out);
    return out;
}

CUString FromBytes(UINT codePage, const CString& bytes)
{
    CUString out;
    if (codePage == CP_UTF8)
        Utf8ToUnicode(bytes, out);
    else
        MbcsToUnicode(codePage, bytes, out);
    return out;
}

// Which of the units below 256 a code page writes as the one byte of the
// same value and reads back unchanged. A text made of such units only is
// its own byte form, so the byte-wise rules below can run on the units
// themselves without the two conversions. The code pages of languages
// convert character by character, so what holds for each unit holds for a
// text of them.
struct SameByteUnits {
    std::array<bool, 256> unit{};
    bool usable = false; // every printable ASCII character is one of them

    bool Covers(const CUString& text) const
    {
        if (!usable)
            return false;
        const WCHAR* p = text;
        for (int i = 0, n = text.GetLength(); i < n; ++i) {
            if (p[i] >= 256 || !unit[p[i]])
                return false;
        }
        return true;
    }
};

// One unit there and back. MbcsToUnicode asks for these tables, so the
// code page's own converters are called here, as it calls them.
bool SameByteUnit(UINT codePage, WCHAR unit)
{
    if (codePage == CP_UTF8)
        return unit < 0x80;
    char bytes[8];
    if (WideCharToMultiByte(codePage, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr) != 1 ||
        static_cast<unsigned char>(bytes[0]) != unit || IsLead(codePage, static_cast<unsigned char>(unit)))
        return false;
    WCHAR back[4];
    return MultiByteToWideChar(codePage, 0, bytes, 1, back, 4) == 1 && back[0] == unit;
}

SameByteUnits ComputeSameByteUnits(UINT codePage)
{
    SameByteUnits table;
    for (unsigned u = 1; u < 256; ++u)
        table.unit[u] = SameByteUnit(codePage, static_cast<WCHAR>(u));
    table.usable = true;
    for (unsigned u = 0x20; u < 0x7F; ++u)
        table.usable = table.usable && table.unit[u];
    return table;
}

const SameByteUnits& SameByteUnitsOf(UINT codePage)
{
    // The code pages that stand for the system's current ones may change.
    static const SameByteUnits none;
    if (codePage <= CP_THREAD_ACP)
        return none;
    // The last few code pages asked for, per thread: an import turns from
    // the language's code page to the system's one and back on every line.
    struct Recent {
        UINT codePage = 0;
        const SameByteUnits* table = nullptr;
    };
    thread_local std::array<Recent, 4> recent;
    for (const Recent& r : recent) {
        if (r.table != nullptr && r.codePage == codePage)
            return *r.table;
    }
    static std::mutex lock;
    static std::map<UINT, SameByteUnits> tables;
    std::lock_guard<std::mutex> guard(lock);
    auto found = tables.find(codePage);
    if (found == tables.end())
        found = tables.emplace(codePage, ComputeSameByteUnits(codePage)).first;
    std::move_backward(recent.begin(), recent.end() - 1, recent.end());
    recent[0] = Recent{codePage, &found->second};
    return found->second;
}

CUString FromUnits(const std::u16string& units)
{
    return CUString(reinterpret_cast<const WCHAR*>(units.data()), static_cast<int>(units.size()));
}

// The single-byte characters of drop removed from text in the language's code page.
CUString DropSingleBytes(const CUString& text, long lcid, const char* drop)
{
    if (text.IsEmpty())
        return CUString();
    const UINT codePage = TextCodePageForLCID(lcid);
    if (!tbtext_detail::IsOwnByteForm(text, codePage))
        return tbtext_detail::DropThroughCodePage(text, codePage, drop);
    std::u16string kept;
    const WCHAR* p = text;
    for (int i = 0, n = text.GetLength(); i < n; ++i) {
        if (std::strchr(drop, static_cast<char>(p[i])) == nullptr)
            kept += static_cast<char16_t>(p[i]);
    }
    return FromUnits(kept);
}

// Punctuation that never stays at the edge of an index string.
const unsigned char kBoundarySet[]
    = {0x2E, 0x2C, 0x3B, 0x3A, 0x27, 0x60, 0x3F, 0x21, 0x3D, 0x2B, 0x2D, 0x23, 0x2A, 0x26, 0x5E, 0x28, 0x29, 0x5B, 0x5D,
        0x7B, 0x7D, 0x25, 0x7C, 0x22, 0x2F, 0x20, 0x09, 0x0A, 0x5C, 0x91, 0x92, 0x93, 0x94};
// Punctuation dropped inside an index string too.
const unsigned char kInnerSet[] = {0x2D, 0x5F, 0x2E, 0x2C, 0x3B, 0x3A, 0x27, 0x60, 0x3F, 0x21, 0x3D, 0x2B, 0x2A, 0x26,
    0x5B, 0x5D, 0x28, 0x29, 0x7B, 0x7D, 0x5E, 0x25, 0x7C, 0x22, 0x2F, 0x09, 0x0A, 0x5C, 0x91, 0x92, 0x93, 0x94, 0x0D};

bool InSet(const unsigned char* set, size_t n, unsigned char b)
{
    return std::memchr(set, b, n) != nullptr;
}

// ICU's locale for the language's own case rules ("tr", "de"), root when unknown.
std::string CaseLocale(long lcid)
{
    const CString code = GetISOCodeFromLCID(lcid);
    std::string locale;
    for (int i = 0; i < code.GetLength() && i < 2; ++i)
        locale += static_cast<char>(code[i] >= 'A' && code[i] <= 'Z' ? code[i] - 'A' + 'a' : code[i]);
    return locale;
}

// The escaping below for a text that is its own byte form.
CUString EscapeUnits(const CUString& text)
{
    std::u16string out;
    out.reserve(static_cast<size_t>(text.GetLength()) + 8);
    const WCHAR* p = text;
    for (int i = 0, n = text.GetLength(); i < n; ++i) {
        switch (p[i]) {
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'&':
            out += u"&amp;";
            break;
        case 0xA0:
            out += u"&nbsp;";
            break;
        default:
            out += static_cast<char16_t>(p[i]);
        }
    }
    return FromUnits(out);
}

// Punctuation trimming on the bytes of a text (std::string) or on the units
// of a text that is its own byte form (std::u16string): the same steps.
template <class Text, class IndexChar>
void TrimUnits(Text& s, UINT codePage, BOOL escapes, const IndexChar& isIndexChar)
{
    auto byteAt = [&](size_t i) { return static_cast<unsigned char>(s[i]); };

    size_t first = 0;
    while (first < s.size() && !IsLead(codePage, byteAt(first)) && !isIndexChar(byteAt(first), TRUE))
        ++first;
    s.erase(0, first);

    // Trailing: whole characters from the end.
    for (;;) {
        size_t last = std::string::npos;
        for (size_t i = 0; i < s.size(); i += (IsLead(codePage, byteAt(i)) && i + 1 < s.size()) ? 2 : 1)
            last = i;
        if (last == std::string::npos || IsLead(codePage, byteAt(last)) || isIndexChar(byteAt(last), TRUE))
            break;
        s.erase(last);
    }

    // One pass that copies what stays over what goes: erasing each unit in
    // place moved the whole rest of the text every time, and a text may run
    // to millions of characters. A blank is judged against the last unit
    // kept and the next unit read, as it would sit after the erasing.
    const size_t n = s.size();
    size_t kept = 0;
    size_t i = 0;
    auto isLoneBlank = [&](size_t at) {
        return byteAt(at) == ' ' && ((kept > 0 && byteAt(kept - 1) == ' ') || (at + 1 < n && byteAt(at + 1) == ' '));
    };
    auto keep = [&](size_t count) {
        for (size_t k = 0; k < count && i < n; ++k)
            s[kept++] = s[i++];
    };
    while (i < n) {
        const unsigned char b = byteAt(i);
        if (IsLead(codePage, b)) {
            keep(2);
            continue;
        }
        if (escapes && b == '\\' && i + 1 < n && byteAt(i + 1) != 0
            && std::strchr("abfnrtv\\", static_cast<char>(byteAt(i + 1))) != nullptr) {
            if (byteAt(i + 1) == 't' || byteAt(i + 1) == 'n')
                s[kept++] = ' ';
            i += 2;
            continue;
        }
        if (!isIndexChar(b, FALSE)) {
            ++i;
            // The character that moved in is only tested for a doubled blank.
            if (i < n && isLoneBlank(i))
                ++i;
            else if (i < n)
                keep(IsLead(codePage, byteAt(i)) ? 2 : 1);
            continue;
        }
        if (isLoneBlank(i)) {
            ++i;
            continue;
        }
        keep(1);
    }
    s.resize(kept);
}

// The case locale of the last language asked for, kept per thread: an
// import asks for the same few languages again and again.
const std::string& CaseLocaleOf(long lcid)
{
    thread_local bool known = false;
    thread_local long lastLCID = 0;
    thread_local std::string locale;
    if (!known || lastLCID != lcid) {
        locale = CaseLocale(lcid);
        lastLCID = lcid;
        known = true;
    }
    return locale;
}

// A text of ASCII alone lower-cased in place, as ICU does it for a language
// whose rules do not change the I (the Turkic ones do, and Lithuanian's
// look at the marks that follow). FALSE when the text is not of that kind.
bool LowerCaseAscii(CUString& text, const std::string& locale)
{
    if (locale == "tr" || locale == "az" || locale == "lt")
        return false;
    const WCHAR* p = text;
    const int n = text.GetLength();
    bool upper = false;
    for (int i = 0; i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
        upper = upper || (p[i] >= u'A' && p[i] <= u'Z');
    }
    if (!upper)
        return true;
    WCHAR* q = text.GetBuffer(n);
    for (int i = 0; i < n; ++i) {
        if (q[i] >= u'A' && q[i] <= u'Z')
            q[i] = static_cast<WCHAR>(q[i] - u'A' + u'a');
    }
    text.ReleaseBuffer(n);
    return true;
}

// Whether a byte that is no lead byte stays in an index string, at the edge
// (boundary) and inside: the same answers as IsIndexChar, looked up.
struct IndexCharTable {
    std::array<bool, 256> boundary{}, inner{};
    IndexCharTable()
    {
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned char c = static_cast<unsigned char>(b);
            inner[b] = !InSet(kInnerSet, sizeof kInnerSet, c);
            boundary[b] = inner[b] && !InSet(kBoundarySet, sizeof kBoundarySet, c);
        }
    }
    bool operator()(unsigned char b, BOOL atBoundary) const { return atBoundary ? boundary[b] : inner[b]; }
};

} // namespace

namespace tbtext_detail {

bool IsOwnByteForm(const CUString& text, UINT codePage)
{
    return SameByteUnitsOf(codePage).Covers(text);
}

bool IsOwnUnitForm(const CString& bytes, UINT codePage)
{
    const SameByteUnits& table = SameByteUnitsOf(codePage);
    if (!table.usable)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(bytes));
    for (int i = 0, n = bytes.GetLength(); i < n; ++i) {
        if (!table.unit[p[i]])
            return false;
    }
    return true;
}

CUString ThroughCodePage(const CUString& text, UINT codePage)
{
    return FromBytes(codePage, ToBytes(codePage, text));
}

CUString DropThroughCodePage(const CUString& text, UINT codePage, const char* drop)
{
    const CString bytes = ToBytes(codePage, text);
    std::string kept;
    for (int i = 0; i < bytes.GetLength(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (IsLead(codePage, b) && i + 1 < bytes.GetLength()) {
            kept += static_cast<char>(b);
            kept += bytes[++i];
        } else if (b == 0 || std::strchr(drop, b) == nullptr) {
            kept += static_cast<char>(b);
        }
    }
    return FromBytes(codePage, CString(kept.data(), static_cast<int>(kept.size())));
}

CUString EscapeThroughCodePage(const CUString& text, UINT codePage)
{
    const CString bytes = ToBytes(codePage, text);
    std::string out;
    for (int i = 0; i < bytes.GetLength(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (IsLead(codePage, b) && i + 1 < bytes.GetLength()) {
            out += static_cast<char>(b);
            out += bytes[++i];
        } else if (b == '<') {
            out += "&lt;";
        } else if (b == '>') {
            out += "&gt;";
        } else if (b == '&') {
            out += "&amp;";
        } else if (codePage != CP_UTF8 && b == 0xA0) {
            out += "&nbsp;";
        } else if (codePage == CP_UTF8 && b == 0xC2 && i + 1 < bytes.GetLength()
            && static_cast<unsigned char>(bytes[i + 1]) == 0xA0) {
            out += "&nbsp;";
            ++i;
        } else {
            out += static_cast<char>(b);
        }
    }
    return FromBytes(codePage, CString(out.data(), static_cast<int>(out.size())));
}

void TrimThroughCodePage(CUString& text, UINT codePage, BOOL escapes)
{
    const CString bytes = ToBytes(codePage, text);
    std::string s(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
    TrimUnits(s, codePage, escapes,
        [codePage](unsigned char b, BOOL boundary) { return IsIndexChar(b, boundary, codePage) != FALSE; });
    text = FromBytes(codePage, CString(s.data(), static_cast<int>(s.size())));
}

} // namespace tbtext_detail

UINT TextCodePageForLCID(long lcid)
{
    const UINT codePage = GetCodePageForLCID(lcid, CPMASK_WINDOWS);
    return codePage != 0 ? codePage : 1252;
}

CUString EscapeEntities(CUString text, BOOL escape, long lcid)
{
    if (text.IsEmpty())
        return text;
    const UINT codePage = lcid == 0 ? CP_UTF8 : TextCodePageForLCID(lcid);
    if (escape && tbtext_detail::IsOwnByteForm(text, codePage))
        return EscapeUnits(text);
    if (escape)
        return tbtext_detail::EscapeThroughCodePage(text, codePage);
    CString result = ToBytes(codePage, text);
    result.Replace("&lt;", "<");
    result.Replace("&gt;", ">");
    result.Replace("&nbsp;", codePage == CP_UTF8 ? kNbspUtf8 : "\xA0");
    result.Replace("&amp;", "&");
    return FromBytes(codePage, result);
}

void StripTags(CUString& text)
{
    for (;;) {
        const int open = text.Find(L'<');
        if (open < 0)
            return;
        const int close = text.Find(L'>');
        if (close < 0 || close < open)
            return;
        text.Delete(open, close - open + 1);
    }
}

CUString StripQuoteChars(CUString text, long lcid)
{
    return DropSingleBytes(text, lcid, "\"'|");
}

CUString StripControlChars(CUString text, long lcid)
{
    return DropSingleBytes(text, lcid, "\"\r\t\n");
}

CUString StripFormatTags(CUString text, long lcid)
{
    if (text.IsEmpty())
        return text;
    const UINT codePage = TextCodePageForLCID(lcid);
    const CString bytes = ToBytes(codePage, text);
    const int n = bytes.GetLength();
    auto at = [&](int i) { return i < n ? static_cast<unsigned char>(bytes[i]) : 0; };
    auto isDigit = [](unsigned char b) { return b >= '0' && b <= '9'; };
    std::string out;
    for (int i = 0; i < n;) {
        const unsigned char b = at(i);
        if (IsLead(codePage, b) && i + 1 < n) {
            out += static_cast<char>(b);
            out += static_cast<char>(at(i + 1));
            i += 2;
            continue;
        }
        if (b == '<') {
            int j = i + 1;
            const bool leadingSlash = at(j) == '/';
            if (leadingSlash)
                ++j;
            bool matched = false;
            if (at(j) == 'B' || at(j) == 'I' || at(j) == 'U') {
                matched = at(j + 1) == '>';
                j += 1;
            } else if (isDigit(at(j))) {
                while (isDigit(at(j)))
                    ++j;
                if (!leadingSlash && at(j) == '/')
                    ++j;
                matched = at(j) == '>';
            }
            if (matched) {
                i = j + 1;
                continue;
            }
        }
        out += static_cast<char>(b);
        ++i;
    }
    return FromBytes(codePage, CString(out.data(), static_cast<int>(out.size())));
}

CUString CleanImportedText(const CString& multibyte, long lcid)
{
    if (multibyte.IsEmpty())
        return CUString();
    CUString text;
    MbcsToUnicode(TextCodePageForLCID(lcid), multibyte, text);
    return EscapeEntities(StripControlChars(text, lcid), TRUE, lcid);
}

void LowerCaseForLCID(CUString& text, long lcid)
{
    if (text.IsEmpty())
        return;
    // Through the code page first, as every index string is: characters the
    // language's code page lacks come out as its default character.
    const UINT codePage = TextCodePageForLCID(lcid);
    const bool ownByteForm = tbtext_detail::IsOwnByteForm(text, codePage);
    if (!ownByteForm)
        text = tbtext_detail::ThroughCodePage(text, codePage);
    const std::string& locale = CaseLocaleOf(lcid);
    if (ownByteForm && LowerCaseAscii(text, locale))
        return;
    const int length = text.GetLength();
    const UChar* source = reinterpret_cast<const UChar*>(static_cast<const WCHAR*>(text));
    CUString lower;
    // Room for the usual case, where the lower case is no longer.
    int32_t capacity = length + 8;
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = u_strToLower(
        reinterpret_cast<UChar*>(lower.GetBuffer(capacity)), capacity, source, length, locale.c_str(), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && needed > 0) {
        lower.ReleaseBuffer(0);
        capacity = needed;
        status = U_ZERO_ERROR;
        needed = u_strToLower(
            reinterpret_cast<UChar*>(lower.GetBuffer(capacity)), capacity, source, length, locale.c_str(), &status);
    }
    if (needed <= 0) {
        lower.ReleaseBuffer(0);
        return;
    }
    lower.ReleaseBuffer(U_SUCCESS(status) ? needed : 0);
    if (U_SUCCESS(status))
        text = lower;
}

BOOL IsIndexChar(BYTE ch, BOOL boundary, UINT codePage)
{
    if (IsLead(codePage, ch))
        return TRUE;
    if (boundary && InSet(kBoundarySet, sizeof kBoundarySet, ch))
        return FALSE;
    return !InSet(kInnerSet, sizeof kInnerSet, ch);
}

void TrimPunctuation(CUString& text, long lcid, BOOL escapes)
{
    if (text.IsEmpty())
        return;
    const UINT codePage = TextCodePageForLCID(lcid);
    if (!tbtext_detail::IsOwnByteForm(text, codePage)) {
        tbtext_detail::TrimThroughCodePage(text, codePage, escapes);
        return;
    }
    std::u16string units(
        reinterpret_cast<const char16_t*>(static_cast<const WCHAR*>(text)), static_cast<size_t>(text.GetLength()));
    static const IndexCharTable indexChar;
    TrimUnits(units, codePage, escapes, indexChar);
    text = FromUnits(units);
}

void MakeIndexString(CUString& text, long lcid)
{
    text = EscapeEntities(text, TRUE, lcid);
    LowerCaseForLCID(text, lcid);
    TrimPunctuation(text, lcid, FALSE);
    text = text.Left(250);
}

CString GetRuntimeLocaleName(long lcid)
{
    const CString code = GetISOCodeFromLCID(lcid);
    for (const LocaleNameTableEntry* row = LocaleNameTable; !code.IsEmpty() && row->lpszCode != nullptr; ++row) {
        if (code != row->lpszCode)
            continue;
        if (row->lpszCountry == nullptr || *row->lpszCountry == '\0')
            return row->lpszLanguage;
        CString name;
        name.Format("%s_%s.%li", row->lpszLanguage, row->lpszCountry, static_cast<long>(TextCodePageForLCID(lcid)));
        return name;
    }
    return CString();
}
