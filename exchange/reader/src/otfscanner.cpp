// The scanner of the OpenTag reader: bytes in, tokens out, with a content
// mode, an attribute mode per element and a value mode. Nothing is decoded
// here; bytes of 0x80 and above are plain text bytes.
#include "otfgrammar.h"

#include "K63Ext/exchange.h"
#include "exchange/ssexception.h"

namespace {

// The ranges are ASCII only and independent of the locale, so a byte of 0x80 or above ends a name.
bool IsNameChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

bool IsAttributeNameChar(char ch)
{
    return IsNameChar(ch) || ch == '-' || ch == '_';
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsHexDigit(char ch)
{
    return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// Together with EndsWithSlashGt this decides which ending LexAttribute accepts. Other takes both,
// Rf, Ix and X only "/>", Xml neither, and the rest only ">".
bool EndsWithGt(OTFElem elem)
{
    return elem != OTFElem::Xml && elem != OTFElem::Rf && elem != OTFElem::Ix && elem != OTFElem::X;
}

bool EndsWithSlashGt(OTFElem elem)
{
    return elem == OTFElem::Rf || elem == OTFElem::Ix || elem == OTFElem::X || elem == OTFElem::Other;
}

// The message shows at most this much of the token that failed.
constexpr size_t kShownBytes = 64;

} // namespace

size_t COTFGrammar::SkipBlanks(size_t i) const
{
    while (i < m_bytes.size() && IsBlank(m_bytes[i]))
        ++i;
    return i;
}

// Lines count from 1 and offsets from 0, in bytes after the last line feed. failedAt is the
// offending byte itself and is shown too: for "</p >" at position 0 it is 3, which gives "</p ".
void COTFGrammar::LexError(size_t start, size_t failedAt) const
{
    long line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < start; ++i) {
        if (m_bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const size_t end = std::min(failedAt + 1, m_bytes.size());
    std::string shown = m_bytes.substr(start, std::min(end - start, kShownBytes));
    CString text;
    text.Format(IDS_SSLEX_INVALID_TOKEN, line, static_cast<long>(start - lineStart), shown.c_str());
    throw SSException(text);
}

// Used when the bytes form a token but the parser cannot accept it here; the end of the file has a
// message of its own.
void COTFGrammar::SyntaxError(const Token& token) const
{
    CString text;
    text.LoadString(token.kind == Tok::Eof ? IDS_SSYACC_EOF : IDS_SSYACC_NO_VALID_TOKEN);
    throw SSException(text);
}

// Returns the next token outside a tag and moves m_pos behind it. An element start ends behind its
// name, so the parser must go on with LexAttribute before it calls this again.
COTFGrammar::Token COTFGrammar::LexContent()
{
    const size_t size = m_bytes.size();
    for (;;) {
        Token t;
        t.start = m_pos;
        if (m_pos >= size) {
            t.kind = Tok::Eof;
            t.end = m_pos;
            return t;
        }
        const char ch = m_bytes[m_pos];
        size_t i = m_pos + 1;
        if (ch == '&') {
            // This kind stands unless a complete reference is found. As i is then still just
            // behind the ampersand, "AT&T" gives the ampersand alone and "T" starts the next text
            // token.
            t.kind = Tok::LoneAmp;
            if (At(i, '#')) {
                size_t j = i + 1;
                const bool hex = At(j, 'x') || At(j, 'X');
                if (hex)
                    ++j;
                const size_t digits = j;
                while (j < size && (hex ? IsHexDigit(m_bytes[j]) : IsDigit(m_bytes[j])))
                    ++j;
                // At least one digit and the semicolon are required. In "&#x263A;" the digits
                // start at 3 and the semicolon is at 7, so the token ends at 8; "&#x;" stays a
                // lone ampersand.
                if (j > digits && At(j, ';')) {
                    t.kind = hex ? Tok::HexRef : Tok::DecRef;
                    i = j + 1;
                }
            } else {
                size_t j = i;
                while (j < size && IsNameChar(m_bytes[j]))
                    ++j;
                // Any run of letters and digits passes here, known entity or not; "&Euro;" is an
                // Entity token too.
                if (j > i && At(j, ';')) {
                    t.kind = Tok::Entity;
                    i = j + 1;
                }
            }
        } else if (ch != '<') {
            t.kind = Tok::Text;
            // A '>' does not end the run, so outside a tag it is ordinary text.
            while (i < size && m_bytes[i] != '&' && m_bytes[i] != '<')
                ++i;
        } else if (At(i, '!')) {
            // Comments and declarations end at their first '>'.
            const size_t gt = m_bytes.find('>', i);
            if (gt == std::string::npos)
                LexError(m_pos, size - 1);
            // Starting the loop again gives the comment no token; the text after it becomes a new
            // one.
            m_pos = gt + 1;
            continue;
        } else if (At(i, '?')) {
            static const char kXml[] = "xml";
            for (int k = 0; k < 3; ++k) {
                // Setting bit 0x20 folds ASCII capitals to small letters, so "<?XML" is accepted
                // as well.
                if (i + 1 + k >= size || (m_bytes[i + 1 + k] | 0x20) != kXml[k])
                    LexError(m_pos, std::min(i + 1 + k, size - 1));
            }
            t.kind = Tok::XmlStart;
            i += 4;
        } else if (At(i, '/')) {
            size_t j = i + 1;
            while (j < size && IsNameChar(m_bytes[j]))
                ++j;
            // The '>' must follow the name directly, without blanks, because closing tags have no
            // attribute mode.
            if (j == i + 1 || !At(j, '>'))
                LexError(m_pos, std::min(j, size - 1));
            const std::string_view name = std::string_view(m_bytes).substr(i + 1, j - i - 1);
            static const char* const kClosers[] = {"opentag", "file", "p", "g", "s", "grp", "mrk", "ixd"};
            t.kind = Tok::CloseOther;
            // The comparison is case-sensitive. rf, ix and x are not in the list, so "</x>"
            // becomes CloseOther.
            for (const char* closer : kClosers)
                if (name == closer)
                    t.kind = Tok::Close;
            i = j + 1;
        } else if (i < size && IsNameChar(m_bytes[i])) {
            size_t j = i;
            while (j < size && IsNameChar(m_bytes[j]))
                ++j;
            // This test comes before the name is looked up, so "<x/>" is EmptyOther even though x
            // is a known element. "<x />" has a blank in between and becomes ElemStart, followed
            // by EndSlashGt.
            if (At(j, '/') && At(j + 1, '>')) {
                t.kind = Tok::EmptyOther;
                i = j + 2;
            } else {
                const std::string_view name = std::string_view(m_bytes).substr(i, j - i);
                static const char* const kStarts[] = {"opentag", "file", "p", "g", "s", "grp",
                                                      "mrk", "rf", "ix", "ixd", "x"};
                t.kind = Tok::OtherStart;
                for (const char* known : kStarts)
                    if (name == known)
                        t.kind = Tok::ElemStart;
                i = j;
            }
        } else {
            LexError(m_pos, std::min(i, size - 1));
        }
        t.end = i;
        m_pos = i;
        return t;
    }
}

// Reads one piece inside a tag: a name, an equals sign or the ending that elem allows. At the end
// of the data it returns the default token, which is Eof.
COTFGrammar::Token COTFGrammar::LexAttribute(OTFElem elem)
{
    const size_t size = m_bytes.size();
    Token t;
    m_pos = SkipBlanks(m_pos);
    t.start = m_pos;
    t.end = m_pos;
    if (m_pos >= size)
        return t;
    const char ch = m_bytes[m_pos];
    size_t i = m_pos + 1;
    if (IsAttributeNameChar(ch)) {
        t.kind = Tok::Name;
        while (i < size && IsAttributeNameChar(m_bytes[i]))
            ++i;
    } else if (ch == '=') {
        t.kind = Tok::Eq;
    } else if (ch == '>' && EndsWithGt(elem)) {
        t.kind = Tok::EndGt;
    } else if (ch == '/' && At(i, '>') && EndsWithSlashGt(elem)) {
        t.kind = Tok::EndSlashGt;
        ++i;
    } else if (ch == '?' && At(i, '>') && elem == OTFElem::Xml) {
        t.kind = Tok::EndQGt;
        ++i;
    } else {
        LexError(m_pos, std::min(i, size - 1));
    }
    t.end = i;
    m_pos = i;
    return t;
}

// Called where a value is due, since quotes are errors in LexAttribute. The token includes both
// quotes, which the user of its text has to take off.
COTFGrammar::Token COTFGrammar::LexValue()
{
    const size_t size = m_bytes.size();
    Token t;
    m_pos = SkipBlanks(m_pos);
    t.start = m_pos;
    t.end = m_pos;
    if (m_pos >= size)
        return t;
    const char quote = m_bytes[m_pos];
    if (quote != '"' && quote != '\'')
        LexError(m_pos, m_pos);
    size_t i = m_pos + 1;
    // Stopping at '>' keeps a missing quote from swallowing the following tags; the price is that
    // a value cannot contain a plain '>'.
    while (i < size && m_bytes[i] != quote && m_bytes[i] != '>')
        ++i;
    // The last condition rejects an empty value: the closing quote then stands directly behind the
    // opening one.
    if (i >= size || m_bytes[i] != quote || i == m_pos + 1)
        LexError(m_pos, std::min(i, size - 1));
    t.kind = Tok::Value;
    t.end = i + 1;
    m_pos = i + 1;
    return t;
}
