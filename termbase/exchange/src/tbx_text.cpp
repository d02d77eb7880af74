/*
 * Writes exchange files with CR LF line ends and converts text between its plain, stored and XML
 * forms. Stored text already carries entities and, in terms, formatting tags, so the XML functions
 * must tell existing markup from characters that still need escaping. TermToXml handles tags and
 * entities, StoredValueToXml entities alone, and PlainToXmlAttribute neither. They share
 * AppendCharacter and the test for forbidden control characters, and work on UTF-8 bytes, while
 * the stored-form escaping works on UTF-16.
 */
#include "tbx_text.h"

#include <cstring>
#include <vector>

#include "termbase/tbtext.h"

// Binary mode, because Write makes the CR LF pairs itself; a text-mode stream on Windows would add
// a second CR.
BOOL CExchangeTextFile::Open(LPCSTR lpszPath)
{
    Close();
    m_pFile = fopen(lpszPath, "wb");
    return m_pFile != nullptr;
}

BOOL CExchangeTextFile::Write(const std::string& text)
{
    if (m_pFile == nullptr)
        return FALSE;
    // The buffer is a member so that its memory is reused from call to call. The reserve allows
    // for one line end in 16 bytes; more of them just make it grow.
    m_Buffer.clear();
    m_Buffer.reserve(text.size() + text.size() / 16);
    // Line by line: each line end goes out as CR LF.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            m_Buffer.append(text, start, std::string::npos);
            break;
        }
        m_Buffer.append(text, start, end - start);
        m_Buffer += "\r\n";
        start = end + 1;
    }
    return fwrite(m_Buffer.data(), 1, m_Buffer.size(), m_pFile) == m_Buffer.size();
}

BOOL CExchangeTextFile::Close()
{
    if (m_pFile == nullptr)
        return TRUE;
    // fclose flushes what is still buffered, so a full disk may show up only here. The stream is
    // gone even when this fails, hence the pointer is dropped either way and a second Close
    // returns TRUE.
    const bool ok = fclose(m_pFile) == 0;
    m_pFile = nullptr;
    return ok;
}

// Meant for text that is not yet escaped: every '&' is replaced, so "&lt;" would become
// "&amp;lt;". Appends to out without clearing it.
void AppendStoredText(std::u16string& out, std::u16string_view text)
{
    for (const char16_t ch : text) {
        switch (ch) {
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'&': out += u"&amp;"; break;
        case 0x00A0: out += u"&nbsp;"; break;
        default: out.push_back(ch);
        }
    }
}

CUString EscapeStoredText(const CUString& text)
{
    std::u16string out;
    AppendStoredText(out, std::u16string_view(static_cast<const WCHAR*>(text), static_cast<size_t>(text.GetLength())));
    return CUString(out.data(), static_cast<int>(out.size()));
}

namespace {

// The entities of the stored form that XML reads as they are.
bool StartsXmlEntity(const std::string& s, size_t i)
{
    for (const char* entity : {"&lt;", "&gt;", "&amp;"})
        if (s.compare(i, strlen(entity), entity) == 0)
            return true;
    return false;
}

// XML does not predefine this entity, so the writers below replace it with the numeric &#160;.
const char kNbsp[] = "&nbsp;";

void AppendCharacter(std::string& out, char ch, bool attribute)
{
    switch (ch) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    // A carriage return would be folded into the line feed by any reader.
    case '\r': out += "&#13;"; break;
    case '"': out += attribute ? "&quot;" : "\""; break;
    // Parsers turn a bare line feed or tab in an attribute value into a space; a character
    // reference survives.
    case '\n': out += attribute ? "&#10;" : "\n"; break;
    case '\t': out += attribute ? "&#9;" : "\t"; break;
    default: out.push_back(ch);
    }
}

// Control characters XML 1.0 cannot hold at all: dropped.
bool IsXmlForbidden(unsigned char ch)
{
    return ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r';
}

// The range is half open: end is the byte after '>'. TermToXml sets matched once the partner tag
// is found.
struct TagToken {
    size_t begin, end; // the bytes of the tag
    std::string name;  // "B", "I", "U" or "A"
    bool closing;
    std::string target; // of an opening link tag
    bool matched = false;
};

// Accepts the exact upper-case forms only, so "<b>" stays text.
bool ParseTag(const std::string& s, size_t i, TagToken& tag)
{
    const size_t close = s.find('>', i);
    if (close == std::string::npos)
        return false;
    std::string inner = s.substr(i + 1, close - i - 1);
    tag.begin = i;
    tag.end = close + 1;
    tag.closing = !inner.empty() && inner[0] == '/';
    if (tag.closing)
        inner.erase(0, 1);
    if (inner == "B" || inner == "I" || inner == "U" || (tag.closing && inner == "A")) {
        tag.name = inner;
        return true;
    }
    // A '<' in the target means that the '>' belongs to a later tag. In "<A=x<B>" the inner text
    // is "A=x<B"; it is refused, and the caller's scan goes on to find "<B>".
    if (!tag.closing && inner.size() >= 2 && inner.compare(0, 2, "A=") == 0 && inner.find('<') == std::string::npos) {
        tag.name = "A";
        tag.target = inner.substr(2);
        return true;
    }
    return false;
}

} // namespace

std::string TermToXml(const std::string& s)
{
    // Tags that pair up become elements; the others are text.
    std::vector<TagToken> tags;
    for (size_t i = 0; i < s.size(); ++i) {
        TagToken tag;
        if (s[i] == '<' && ParseTag(s, i, tag)) {
            tags.push_back(tag);
            // The loop's own increment then moves to the first byte after the tag.
            i = tag.end - 1;
        }
    }
    std::vector<size_t> open;
    for (size_t k = 0; k < tags.size(); ++k) {
        if (!tags[k].closing) {
            open.push_back(k);
        } else if (!open.empty() && tags[open.back()].name == tags[k].name) {
            // A closing tag pairs only with the innermost open one, which keeps the elements
            // properly nested. In "<B>a</I>b</B>" the "</I>" does not fit the open B and stays
            // text, while "</B>" still matches.
            tags[open.back()].matched = tags[k].matched = true;
            open.pop_back();
        }
    }
    std::string out;
    out.reserve(s.size() + 16);
    size_t next = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The tags were collected in text order, so one index is enough. An unmatched tag falls
        // through and is escaped character by character.
        if (next < tags.size() && tags[next].begin == i) {
            const TagToken& tag = tags[next++];
            if (tag.matched) {
                if (tag.closing)
                    out += "</" + tag.name + ">";
                else if (tag.name == "A")
                    out += "<A href=\"" + PlainToXmlAttribute(tag.target) + "\">";
                else
                    out += "<" + tag.name + ">";
                i = tag.end - 1;
                continue;
            }
        }
        // Only the '&' is copied here; the rest of the entity follows as ordinary characters.
        // Escaping it would turn "&lt;" into "&amp;lt;".
        if (s[i] == '&' && StartsXmlEntity(s, i)) {
            out.push_back('&');
        } else if (s.compare(i, sizeof kNbsp - 1, kNbsp) == 0) {
            out += "&#160;";
            // sizeof counts the terminating zero: 7 - 2 = 5 bytes here, and the loop's increment
            // makes the full 6.
            i += sizeof kNbsp - 2;
        } else if (!IsXmlForbidden(static_cast<unsigned char>(s[i]))) {
            AppendCharacter(out, s[i], false);
        }
    }
    return out;
}

// Tags have no meaning in a value, so "<B>" comes out as "&lt;B&gt;".
std::string StoredValueToXml(const std::string& s, bool attribute)
{
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && StartsXmlEntity(s, i)) {
            out.push_back('&');
        } else if (s.compare(i, sizeof kNbsp - 1, kNbsp) == 0) {
            out += "&#160;";
            i += sizeof kNbsp - 2;
        } else if (!IsXmlForbidden(static_cast<unsigned char>(s[i]))) {
            AppendCharacter(out, s[i], attribute);
        }
    }
    return out;
}

// Existing entities are not recognised: "&lt;" becomes "&amp;lt;", and a parser gives back exactly
// the input. TermToXml relies on this for link targets.
std::string PlainToXmlAttribute(const std::string& s)
{
    std::string out;
    for (char ch : s)
        if (!IsXmlForbidden(static_cast<unsigned char>(ch)))
            AppendCharacter(out, ch, true);
    return out;
}

std::string ToUtf8(const CUString& text)
{
    CString utf8;
    UnicodeToUtf8(text, utf8, 0);
    return std::string(static_cast<LPCSTR>(utf8), utf8.GetLength());
}

CUString FromUtf8(const std::string& utf8)
{
    CUString out;
    Utf8ToUnicode(CString(utf8.data(), static_cast<int>(utf8.size())), out);
    return out;
}

CString FormatDateTime(const COleDateTime& when)
{
    return when.Format();
}

CString FormatNow()
{
    return FormatDateTime(COleDateTime::GetCurrentTime());
}
