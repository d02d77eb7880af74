// Entity forms of the characters that the translation-memory string
// reserves, of quotation marks and of no-break spaces.
#include "textcore/textclean.h"

#include <cstring>
#include <string>

namespace {

constexpr WCHAR NBSP = 0x00A0;
constexpr WCHAR LINE_SEPARATOR = 0x2028;

CUString FromU16(const std::u16string& s)
{
    return CUString(s.data(), static_cast<int>(s.size()));
}

// Needs no length: the terminating zero of p differs from the prefix unit it meets, so the
// comparison stops there.
bool StartsWith(const WCHAR* p, const WCHAR* prefix)
{
    for (; *prefix != 0; ++p, ++prefix)
        if (*p != *prefix)
            return false;
    return true;
}

// Builds a new string in one pass, so the ampersand of an inserted entity is not encoded again:
// '<' gives "&lt;", not "&amp;lt;".
CUString EncodeSpecialChars(const CUString& text, bool nbsp)
{
    std::u16string out;
    const WCHAR* p = text;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (p[i]) {
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'&': out += u"&amp;"; break;
        // The reverse of the newline replacement that ConvSpecialChars makes before decoding.
        case LINE_SEPARATOR: out += u'\n'; break;
        case NBSP:
            if (nbsp)
                out += u"&nbsp;";
            else
                out += NBSP;
            break;
        default: out += p[i]; break;
        }
    }
    return FromU16(out);
}

// One pass from the left: what an entity decodes to is not read again.
CUString DecodeSpecialChars(const CUString& text, bool nbsp)
{
    struct Entity {
        const WCHAR* name;
        WCHAR ch;
    };
    // No name is the start of another, so the order of the entries does not matter.
    static const Entity kEntities[] = {{u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&nbsp;", NBSP}, {u"&amp;", u'&'}};

    std::u16string out;
    const WCHAR* p = text;
    const int nLength = text.GetLength();
    // The step is taken in the body: by the length of a decoded entity, or by one unit. "&amp;lt;"
    // moves on by five, then copies "lt;", and so gives "&lt;".
    for (int i = 0; i < nLength;) {
        bool bDecoded = false;
        if (p[i] == u'&') {
            for (const Entity& e : kEntities) {
                // Without nbsp the entity "&nbsp;" stays in the text as it is written.
                if ((e.ch == NBSP && !nbsp) || !StartsWith(p + i, e.name))
                    continue;
                out += e.ch;
                i += static_cast<int>(std::char_traits<WCHAR>::length(e.name));
                bDecoded = true;
                break;
            }
        }
        // An ampersand that begins no entity of the table is copied alone, and the units after it
        // follow as ordinary text.
        if (!bDecoded)
            out += p[i++];
    }
    return FromU16(out);
}

} // namespace

// Works on a copy. When both conversions are used, quotes must be encoded after ConvSpecialChars,
// which would turn "&quot;" into "&amp;quot;", and decoded before it, so that an encoded
// "&amp;quot;" comes back as the literal "&quot;".
CUString ConvertQuotes(CUString& text, int encode)
{
    CUString result(text);
    if (encode)
        result.Replace(u"\"", u"&quot;");
    else
        result.Replace(u"&quot;", u"\"");
    return result;
}

// Encoding leaves the caller's text alone; decoding changes it.
CUString ConvSpecialChars(CUString& text, int encode, int nbsp)
{
    if (encode)
        return EncodeSpecialChars(text, nbsp != 0);
    // Line breaks inside a segment are line separators, in the caller's text too.
    text.Replace(u'\n', LINE_SEPARATOR);
    return DecodeSpecialChars(text, nbsp != 0);
}

// The byte version treats line breaks as ordinary characters in both directions and does not
// change the caller's text.
CString ConvSpecialChars(CString& text, int encode, int nbsp)
{
    if (encode) {
        std::string out;
        const char* p = text;
        for (int i = 0; i < text.GetLength(); ++i) {
            switch (p[i]) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '\xA0':
                if (nbsp)
                    out += "&nbsp;";
                else
                    out += p[i];
                break;
            default: out += p[i]; break;
            }
        }
        return CString(out.data(), static_cast<int>(out.size()));
    }
    // Whole passes; "&amp;" comes last, so an encoded ampersand is not
    // read again as the start of another entity.
    CString result(text);
    result.Replace("&lt;", "<");
    result.Replace("&gt;", ">");
    if (nbsp)
        result.Replace("&nbsp;", "\xA0");
    result.Replace("&amp;", "&");
    return result;
}

// Only the written entity is replaced; a no-break space already in the text stays one, even with
// toSpace.
CUString ConvNBSpaceChars(CUString& text, int toSpace)
{
    CUString result(text);
    // The closing zero makes the single character a string that Replace can take.
    const WCHAR replacement[] = {toSpace ? u' ' : NBSP, 0};
    result.Replace(u"&nbsp;", replacement);
    return result;
}
