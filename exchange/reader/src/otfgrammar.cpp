// The parser of the OpenTag reader and the actions of its constructs: each
// tag becomes one item whose text rebuilds the tag (attributes joined by one
// space, values with their quotes), each run of text or reference is added
// to the paragraph's text.
#include "otfgrammar.h"

#include <cstdio>
#include <cstring>

#include "K63Ext/exchange.h"
#include "exchange/otfparser.h"
#include "exchange/ssexception.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "textcore/zefconv.h"

namespace {

constexpr WCHAR LINE_SEPARATOR = 0x2028;

// Cuts the first and last character whatever they are, so the value must still have its quotes. A
// single character gives an empty string.
std::string Unquote(const std::string& value)
{
    std::string v = value;
    if (!v.empty())
        v.erase(0, 1);
    if (!v.empty())
        v.pop_back();
    return v;
}

// The "%d" reading of id and rid values: a number between double quotes.
void ReadNumber(const std::string& value, LONG& field)
{
    // The pattern demands the opening double quote: "12" in quotes gives 12, while a value without
    // a leading number leaves the field as it was.
    int n = 0;
    if (std::sscanf(value.c_str(), "\"%d", &n) == 1)
        field = n;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool IsBlankText(std::string_view bytes)
{
    for (char ch : bytes)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
            return false;
    return true;
}

// Element text in the conversion code page of the moment.
CUString Decode(const std::string& bytes)
{
    if (bytes.empty())
        return CUString();
    // The first call only measures, the second fills the buffer. The code page is read at each
    // call, so a change applies to the text decoded after it.
    const int n = zefMultiByteToWideChar(g_mbcp, 0, bytes.data(), static_cast<int>(bytes.size()), NULL, 0);
    if (n <= 0)
        return CUString();
    CUString out;
    WCHAR* buffer = out.GetBuffer(n);
    zefMultiByteToWideChar(g_mbcp, 0, bytes.data(), static_cast<int>(bytes.size()), buffer, n);
    out.ReleaseBuffer(n);
    return out;
}

// Names are compared with case, so "P" is not a paragraph but Other. The XML declaration is not in
// the table because its start has a token kind of its own.
OTFElem ElementOf(std::string_view name)
{
    static const struct {
        const char* name;
        OTFElem elem;
    } kElements[] = {
        {"opentag", OTFElem::OpenTag}, {"file", OTFElem::File}, {"p", OTFElem::P},   {"g", OTFElem::G},
        {"s", OTFElem::S},             {"grp", OTFElem::Grp},   {"mrk", OTFElem::Mrk}, {"rf", OTFElem::Rf},
        {"ix", OTFElem::Ix},           {"ixd", OTFElem::Ixd},   {"x", OTFElem::X},
    };
    for (const auto& e : kElements)
        if (name == e.name)
            return e.elem;
    return OTFElem::Other;
}

// The attribute names each element knows; any other is an unknown attribute.
bool IsKnownAttribute(OTFElem elem, const std::string& name)
{
    static const char* const kXml[] = {"version", "type", "encoding", "locale", "original", nullptr};
    static const char* const kOpenTag[] = {"version", nullptr};
    static const char* const kFile[] = {"tool", "lc", "cs", "datatype", "ws", "original", "ts", nullptr};
    // "ts" is missing here and for g, grp, ix and x on purpose of the lookup: Attribute reads the
    // colour and T4WIN marks from it in its branch for unknown names. For file and mrk it is a
    // known name and does not get there.
    static const char* const kP[] = {"id", "rid", "type", nullptr};
    static const char* const kG[] = {"id", "type", nullptr};
    static const char* const kGrp[] = {"rid", "type", nullptr};
    static const char* const kMrk[] = {"id", "type", "ts", nullptr};
    static const char* const kIx[] = {"rid", nullptr};
    static const char* const kX[] = {"id", "type", nullptr};
    static const char* const kNone[] = {nullptr};
    const char* const* names = kNone;
    switch (elem) {
    case OTFElem::Xml: names = kXml; break;
    case OTFElem::OpenTag: names = kOpenTag; break;
    case OTFElem::File: names = kFile; break;
    case OTFElem::P: names = kP; break;
    case OTFElem::G: names = kG; break;
    case OTFElem::Grp: names = kGrp; break;
    case OTFElem::Mrk: names = kMrk; break;
    case OTFElem::Rf: names = kP; break;
    case OTFElem::Ix: names = kIx; break;
    case OTFElem::Ixd: names = kIx; break;
    case OTFElem::X: names = kX; break;
    default: break;
    }
    for (; *names != nullptr; ++names) {
        // Only the names in the XML declaration are compared without case.
        if (elem == OTFElem::Xml ? CString(name.c_str()).CompareNoCase(*names) == 0 : name == *names)
            return true;
    }
    return false;
}

std::string Lower(std::string s)
{
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

} // namespace

// The parser's list must exist, as it is bound by reference here. Tokens are read back out of
// m_bytes, so the bytes must stay unchanged while a token is in use.
COTFGrammar::COTFGrammar(COTFParser& parser, std::string bytes)
    : m_parser(parser), m_list(*parser.m_pList), m_bytes(std::move(bytes))
{
}

// Takes one construct at a time and checks no nesting; which tags are open is tracked only by the
// stacks that OnElement fills and OnClose empties. Input without a single construct is a syntax
// error.
void COTFGrammar::Run()
{
    int items = 0;
    for (;;) {
        const Token t = LexContent();
        if (t.kind == Tok::Eof) {
            if (items == 0)
                SyntaxError(t);
            return;
        }
        ++items;
        switch (t.kind) {
        case Tok::Text:
            OnText(t.Text(m_bytes));
            break;
        case Tok::LoneAmp:
            // Kept as text: "AT&T" stays whole.
            OnText(t.Text(m_bytes));
            break;
        case Tok::DecRef:
            OnCharRef(t, false);
            break;
        case Tok::HexRef:
            OnCharRef(t, true);
            break;
        case Tok::Entity: {
            const std::string_view whole = t.Text(m_bytes);
            // Drops the "&" and the ";": "&auml;" gives the name "auml", and the whole is passed
            // along for the case that the name is unknown.
            OnEntity(whole.substr(1, whole.size() - 2), whole);
            break;
        }
        case Tok::XmlStart:
        case Tok::ElemStart:
        case Tok::OtherStart:
            ParseElement(t);
            break;
        case Tok::EmptyOther:
            AddItem(SEG_STANDALONE | SEG_NUMBERED, 0, std::string(t.Text(m_bytes)));
            break;
        case Tok::Close:
        case Tok::CloseOther: {
            const std::string text(t.Text(m_bytes));
            if (t.kind == Tok::CloseOther)
                AddItem(SEG_CLOSING | SEG_NUMBERED, 0, text);
            else
                OnClose(std::string_view(text).substr(2, text.size() - 3), text);
            break;
        }
        default:
            SyntaxError(t);
        }
    }
}

// Reads attributes up to the tag's ending. Attribute stores each value in a member as it is read,
// so OnElement finds them all set when it makes the item.
void COTFGrammar::ParseElement(const Token& start)
{
    const std::string startText(start.Text(m_bytes));
    OTFElem elem = OTFElem::Xml;
    if (start.kind == Tok::ElemStart)
        elem = ElementOf(std::string_view(startText).substr(1));
    else if (start.kind == Tok::OtherStart)
        elem = OTFElem::Other;

    std::string attributes;
    Token t = LexAttribute(elem);
    for (;;) {
        if (t.kind == Tok::Name) {
            const std::string name(t.Text(m_bytes));
            // One token of lookahead tells whether a value follows. If not, this token is already
            // the next name or the ending, and it is carried over as t. A name without a value is
            // accepted only in Other elements.
            Token next = LexAttribute(elem);
            std::string attribute = name;
            std::string value;
            if (next.kind == Tok::Eq) {
                const Token v = LexValue();
                if (v.kind != Tok::Value)
                    SyntaxError(v);
                value = v.Text(m_bytes);
                // The value keeps its quotes here, since the item's text must rebuild the tag.
                attribute += "=" + value;
                next = LexAttribute(elem);
            } else if (elem != OTFElem::Other) {
                SyntaxError(next);
            }
            Attribute(elem, name, value);
            if (!attributes.empty())
                attributes += ' ';
            attributes += attribute;
            t = next;
            continue;
        }
        if (t.kind != Tok::EndGt && t.kind != Tok::EndSlashGt && t.kind != Tok::EndQGt)
            SyntaxError(t);
        // An rf, x or ix without attributes is refused, whichever way it ends.
        const bool needsAttributes = elem == OTFElem::Rf || elem == OTFElem::X || elem == OTFElem::Ix;
        // Other elements close with "/>" only after attributes.
        if (attributes.empty() && (needsAttributes || t.kind == Tok::EndSlashGt))
            SyntaxError(t);
        const std::string ending(t.Text(m_bytes));
        // Spacing is normalised: a "<p" followed by several blanks and id="3" becomes <p id="3">.
        // The type searches in OnElement rely on the single space.
        const std::string text = attributes.empty() ? startText + ending : startText + " " + attributes + ending;
        if (elem == OTFElem::Other)
            AddItem((t.kind == Tok::EndSlashGt ? SEG_STANDALONE : 0) | SEG_NUMBERED
                        | (attributes.empty() ? 0 : TakeNoColour()),
                    0, text);
        else
            OnElement(elem, text, !attributes.empty());
        return;
    }
}

void COTFGrammar::Attribute(OTFElem elem, const std::string& name, const std::string& value)
{
    COTFParser& p = m_parser;
    // Unknown names are no error. In the declaration they are ignored; elsewhere they may carry a
    // colour mark, which waits in m_bNoColour for the item of this tag.
    if (!IsKnownAttribute(elem, name)) {
        if (elem == OTFElem::Xml)
            return;
        // Both tests run on the raw value, so the quotes and the undecoded &quot; are part of what
        // is compared.
        if ((name == "ts" && value == "\"nocolour\"") || Contains(value, "highlight=&quot;nocolour&quot;"))
            m_bNoColour = true;
        if ((elem == OTFElem::P || elem == OTFElem::X) && name == "ts" && Contains(value, "T4WIN=&quot;"))
            p.m_bT4Win = 1;
        return;
    }
    const std::string unquoted = Unquote(value);
    switch (elem) {
    case OTFElem::Xml:
        if (Lower(name) == "encoding") {
            p.m_strCharset = unquoted.c_str();
            p.m_nDeclCodePage = GetCodePage(p.m_strCharset);
        }
        break;
    case OTFElem::OpenTag: {
        int major = 0, minor = 0;
        // Major goes into the high word and minor into the low one: "1.2" gives 0x00010002. Text
        // that does not have this form gives 0.
        if (std::sscanf(unquoted.c_str(), "%d.%d", &major, &minor) == 2)
            p.m_dwVersion = ((static_cast<DWORD>(major) & 0xFFFF) << 16) | (static_cast<DWORD>(minor) & 0xFFFF);
        else
            p.m_dwVersion = 0;
        break;
    }
    case OTFElem::File:
        if (name == "lc") {
            std::string lc = unquoted;
            // A region that repeats the language is cut off: "DE-DE" becomes "DE". "EN-US" stays
            // because the halves differ, and "NO-NO" stays as the exception.
            if (lc.size() == 5 && lc.compare(0, 2, lc, 3, 2) == 0 && lc.compare(0, 2, "NO") != 0)
                lc.resize(2);
            p.m_strLangCode = lc.c_str();
        } else if (name == "cs") {
            // The file's own charset counts only if the declaration gave no code page and the
            // version is at most 1.1 (0x10001). An unreadable version is 0 and passes too.
            if (p.m_nDeclCodePage == 0 && p.m_dwVersion <= 0x10001)
                p.m_strCharset = unquoted.c_str();
        } else if (name == "datatype") {
            p.m_strDataType = unquoted.c_str();
        } else if (name == "original") {
            p.m_strOriginal = unquoted.c_str();
        } else if (name == "ts") {
            p.m_strToolData = unquoted.c_str();
        }
        break;
    case OTFElem::P:
        if (name == "id") {
            // Items added from here on carry this paragraph number. The format counters restart
            // with it, so the first bold run of the paragraph is number 1 again.
            ReadNumber(value, m_nParaId);
            m_nBold = m_nItalic = m_nUnderline = 0;
        } else if (name == "rid") {
            ReadNumber(value, m_nPendingPRid);
        } else if (name == "type") {
            m_strPType = unquoted;
        }
        break;
    case OTFElem::G:
        if (name == "id")
            ReadNumber(value, m_nPendingGId);
        break;
    case OTFElem::Grp:
        if (name == "rid") {
            int n = 0;
            // Skips the first character whatever quote it is, unlike ReadNumber, which insists on
            // a double quote.
            if (value.size() > 1 && std::sscanf(value.c_str() + 1, "%d", &n) == 1)
                m_nGrpRid = n;
        } else if (name == "type" && unquoted == "tables") {
            m_bGrpTables = 1;
        }
        break;
    case OTFElem::Rf:
        if (name == "rid")
            ReadNumber(value, m_nPendingRfRid);
        else if (name == "type")
            m_strRfType = unquoted;
        else if (name == "id")
            ReadNumber(value, m_nPendingRfId);
        break;
    case OTFElem::X:
        if (name == "id")
            ReadNumber(value, m_nPendingXId);
        break;
    case OTFElem::Ix:
    case OTFElem::Ixd:
        // Both elements know only "rid", so the name needs no test.
        ReadNumber(value, m_nPendingIxRid);
        break;
    default:
        break;
    }
}

// Reading the mark clears it, so it colours one item and does not leak to the next.
DWORD COTFGrammar::TakeNoColour()
{
    const bool mark = m_bNoColour;
    m_bNoColour = false;
    return mark ? SEG_NOCOLOUR : 0;
}

void COTFGrammar::AddItem(DWORD flags, LONG tag, const std::string& text, bool numberZero)
{
    AddItem(flags, tag, Decode(text), numberZero);
}

void COTFGrammar::AddItem(DWORD flags, LONG tag, const CUString& text, bool numberZero)
{
    CSegment seg;
    // Number 0 is for items outside the numbered paragraphs, such as the declaration and the root
    // and file tags.
    seg.m_nPara = numberZero ? 0 : m_nParaId;
    seg.m_dwFlags = flags;
    seg.m_nTagId = tag;
    seg.m_strText = text;
    m_list.AddTail(seg);
}

// Adds to the last item if that is plain text of the same paragraph, so "AT", "&" and "T" end up
// as one item "AT&T". The flags must be exactly SEG_TEXT; text with a colour mark is not extended.
void COTFGrammar::OnCharacter(const CUString& chars)
{
    if (!m_list.IsEmpty()) {
        CSegment& last = m_list.GetTail();
        if (last.m_dwFlags == SEG_TEXT && last.m_nPara == m_nParaId) {
            last.m_strText += chars;
            return;
        }
    }
    AddItem(SEG_TEXT, 0, chars);
}

void COTFGrammar::OnText(std::string_view bytes)
{
    // Only the blank runs between the header's tags are left out; text is
    // never dropped without a trace.
    if (m_bIgnoreText && IsBlankText(bytes))
        return;
    OnCharacter(Decode(std::string(bytes)));
}

void COTFGrammar::OnCharRef(const Token& token, bool hex)
{
    const std::string_view whole = token.Text(m_bytes);
    // Leaves only the digits: "&#228;" has 6 characters, so 3 from index 2 give "228"; "&#xE4;"
    // gives 2 from index 3, "E4".
    const std::string_view digits = whole.substr(hex ? 3 : 2, whole.size() - (hex ? 4 : 3));
    unsigned long value = 0;
    for (char ch : digits) {
        // Setting bit 0x20 folds the letters to lower case: "E" gives 14, so "E4" is 14 * 16 + 4 =
        // 228.
        const int d = ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
        // Stops before a long row of digits can overflow the value; the check below then refuses
        // it.
        if (value > 0x10FFFF)
            break;
    }
    // No character has these numbers: the reference is refused as a token.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        LexError(token.start, token.end - 1);
    CUString chars;
    // Beyond 0xFFFF a character needs a surrogate pair. 0x1F600 less 0x10000 is 0xF600, whose
    // upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    if (value > 0xFFFF) {
        value -= 0x10000;
        chars += static_cast<WCHAR>(0xD800 + (value >> 10));
        chars += static_cast<WCHAR>(0xDC00 + (value & 0x3FF));
    } else if (value > 255) {
        chars += static_cast<WCHAR>(value);
    } else {
        // Numbers up to 255 are read as bytes of the Latin-1 code page of Windows, so 128 becomes
        // the euro sign, while 228 stays "ä".
        chars += OTFLatin1Char(static_cast<unsigned char>(value));
    }
    OnCharacter(chars);
}

void COTFGrammar::OnEntity(std::string_view name, std::string_view whole)
{
    const WCHAR ch = OTFEntityChar(name);
    if (ch == 0) {
        // An unknown entity stays as it was written.
        OnText(whole);
        return;
    }
    // Goes past the blank test of OnText, so a character written as an entity is kept even where
    // blank text is left out.
    OnCharacter(CUString(ch, 1));
}

void COTFGrammar::OnElement(OTFElem elem, const std::string& text, bool attrs)
{
    COTFParser& p = m_parser;
    switch (elem) {
    case OTFElem::Xml:
        AddItem(SEG_STANDALONE | SEG_XMLDECL, 0, text, true);
        break;
    case OTFElem::OpenTag:
        AddItem(SEG_ROOT, 0, text, true);
        break;
    case OTFElem::File:
        AddItem(SEG_FILE, 0, text, true);
        // Comes after all attributes of the tag, because "cs" may just have replaced the charset,
        // and after the tag's own item has been decoded.
        p.SetCharset(p.m_strCharset);
        break;
    case OTFElem::P: {
        if (!attrs) {
            // A paragraph without attributes is a paragraph all the same:
            // its text and the text after it are kept.
            m_paraFlags.push_back(SEG_PARA);
            m_paraTags.push_back(0);
            m_bIgnoreText = false;
            AddItem(SEG_PARA, 0, text, true);
            break;
        }
        DWORD flags = SEG_PARA;
        LONG tag = 0;
        // The type picks the kind of paragraph, and only the three kinds that refer to something
        // take the rid as tag number.
        if (m_strPType == "fn") {
            flags = SEG_FNPARA;
            tag = m_nPendingPRid;
        } else if (m_strPType == "textrectid") {
            flags = SEG_FRAMEPARA | SEG_PARA;
            tag = m_nPendingPRid;
        } else if (m_strPType == "textrectout") {
            flags = SEG_OUTPARA | SEG_PARA;
            tag = m_nPendingPRid;
        } else if (m_strPType == "nocolour") {
            flags = SEG_NOCOLOUR | SEG_PARA;
        }
        // The closing tag has no attributes, so flags and number are stacked for OnClose. The mark
        // from TakeNoColour is not among them and stays on the opening item alone.
        m_paraFlags.push_back(flags);
        m_paraTags.push_back(tag);
        AddItem(flags | TakeNoColour(), tag, text);
        // A later paragraph without a type must not inherit this one.
        m_strPType.clear();
        m_bIgnoreText = false;
        break;
    }
    case OTFElem::G: {
        if (!attrs) {
            AddItem(SEG_GROUP, 0, text);
            break;
        }
        const DWORD noColour = TakeNoColour();
        struct Format {
            const char* type;
            DWORD flag;
            LONG* counter;
        } formats[] = {{" type=\"bold\"", SEG_BOLD, &m_nBold},
                       {" type=\"italic\"", SEG_ITALIC, &m_nItalic},
                       {" type=\"underlined\"", SEG_UNDERLINE, &m_nUnderline}};
        for (const Format& f : formats) {
            if (!Contains(text, f.type))
                continue;
            // All open formats are searched, not just the innermost, so bold within italic within
            // bold is found as well. The pushed 0 makes the matching "</g>" vanish too.
            for (DWORD open : m_openFormats) {
                if (open & f.flag) {
                    // The same format inside itself adds nothing.
                    m_openFormats.push_back(0);
                    return;
                }
            }
            // Runs are numbered per format: the second bold run of a paragraph gets tag number 2.
            ++*f.counter;
            m_openFormats.push_back(f.flag);
            AddItem(f.flag | noColour, *f.counter, text);
            return;
        }
        // Only groups that are not bold, italic or underlined put their id here, and OnClose pops
        // it only for these, so the two stacks stay in step.
        m_gIds.push_back(m_nPendingGId);
        m_openFormats.push_back(SEG_GROUP);
        AddItem(SEG_GROUP | noColour, m_nPendingGId, text);
        break;
    }
    case OTFElem::S:
        AddItem(SEG_SEGMENT | (attrs ? TakeNoColour() : 0), 0, text);
        break;
    case OTFElem::Grp: {
        if (!attrs) {
            m_grpTags.push_back(0);
            break;
        }
        // A group of tables gets number 0 even if it has a rid.
        const LONG tag = m_bGrpTables ? 0 : m_nGrpRid;
        m_grpTags.push_back(tag);
        AddItem(SEG_PARAGROUP | TakeNoColour(), tag, text);
        m_bGrpTables = 0;
        m_nGrpRid = 0;
        break;
    }
    // A marker leaves no item at either end; the text between is added as usual.
    case OTFElem::Mrk:
        break;
    case OTFElem::Rf: {
        DWORD flags = SEG_STANDALONE | SEG_NUMBERED;
        if (m_strRfType == "table") {
            flags = SEG_STANDALONE | SEG_TABLE;
        } else if (m_strRfType == "fn") {
            flags = SEG_STANDALONE | SEG_FOOTNOTE;
        } else if (m_strRfType == "aframe") {
            flags = SEG_STANDALONE | SEG_AFRAME;
        } else if (m_strRfType == "frametextrect") {
            // Packs rid into the low and id into the high 16 bits: rid 5 and id 3 give 0x00030005.
            // The tag still gets its ordinary item below.
            p.m_frames.push_back((static_cast<DWORD>(m_nPendingRfRid) & 0xFFFF)
                                 | ((static_cast<DWORD>(m_nPendingRfId) & 0xFFFF) << 16));
        }
        AddItem(flags | TakeNoColour(), m_nPendingRfRid, text);
        m_strRfType.clear();
        break;
    }
    case OTFElem::X: {
        const DWORD noColour = TakeNoColour();
        // Only this exact spelling becomes a character of the text; with any further attribute the
        // tag is kept as a placeholder. The page break test matches a beginning, so there the type
        // must come first but more may follow.
        if (text == "<x type=\"lb\"/>")
            AddItem(SEG_TEXT | noColour, 0, CUString(LINE_SEPARATOR, 1));
        else if (Contains(text, "<x type=\"pb\""))
            AddItem(SEG_STANDALONE | SEG_PAGEBREAK | noColour, 0, text);
        else
            AddItem(SEG_STANDALONE | SEG_PLACEHOLDER | noColour, m_nPendingXId, text);
        break;
    }
    case OTFElem::Ix:
        AddItem(SEG_STANDALONE | SEG_INDEX | TakeNoColour(), m_nPendingIxRid, text);
        break;
    case OTFElem::Ixd:
        if (!attrs) {
            AddItem(SEG_SUBFLOW, 0, text);
            break;
        }
        m_ixdTags.push_back(m_nPendingIxRid);
        AddItem(SEG_SUBFLOW | TakeNoColour(), m_nPendingIxRid, text);
        break;
    // Does not come here: ParseElement adds the item for such elements itself.
    case OTFElem::Other:
        break;
    }
}

void COTFGrammar::OnClose(std::string_view name, const std::string& text)
{
    // Returns the given default on an empty stack, so a surplus closing tag still gets an item,
    // with number 0.
    auto pop = [](auto& stack, auto empty) {
        if (stack.empty())
            return empty;
        auto v = stack.back();
        stack.pop_back();
        return v;
    };
    switch (ElementOf(name)) {
    case OTFElem::OpenTag:
        AddItem(SEG_CLOSING | SEG_ROOT, 0, text, true);
        break;
    case OTFElem::File:
        AddItem(SEG_CLOSING | SEG_FILE, 0, text, true);
        break;
    case OTFElem::P:
        // A closing tag without an open paragraph is kept as a plain one, and blank text is left
        // out from here until the next paragraph starts.
        if (m_paraFlags.empty()) {
            AddItem(SEG_CLOSING | SEG_PARA, 0, text);
            m_bIgnoreText = true;
        } else {
            // Both stacks are pushed together for each paragraph and must be popped together.
            const DWORD flags = pop(m_paraFlags, DWORD(0));
            const LONG tag = pop(m_paraTags, LONG(0));
            AddItem(flags | SEG_CLOSING, tag, text);
        }
        break;
    case OTFElem::G: {
        // With nothing open the tag is kept as a standalone item, so that it does not close a
        // group that never began.
        if (m_openFormats.empty()) {
            AddItem(SEG_STANDALONE, 0, text);
            break;
        }
        const DWORD open = pop(m_openFormats, DWORD(0));
        // The opening tag was left out as a repeated format, so this one is left out as well.
        if (open == 0)
            break;
        // The counter still holds the number of the open run, because the same format is never
        // opened again inside itself.
        if (open == SEG_BOLD)
            AddItem(SEG_CLOSING | SEG_BOLD, m_nBold, text);
        else if (open == SEG_ITALIC)
            AddItem(SEG_CLOSING | SEG_ITALIC, m_nItalic, text);
        else if (open == SEG_UNDERLINE)
            AddItem(SEG_CLOSING | SEG_UNDERLINE, m_nUnderline, text);
        else
            AddItem(SEG_CLOSING | SEG_GROUP, pop(m_gIds, LONG(0)), text);
        break;
    }
    case OTFElem::S:
        AddItem(SEG_CLOSING | SEG_SEGMENT, 0, text);
        break;
    case OTFElem::Grp:
        AddItem(SEG_CLOSING | SEG_PARAGROUP, pop(m_grpTags, LONG(0)), text);
        break;
    case OTFElem::Mrk:
        break;
    case OTFElem::Ixd:
        AddItem(SEG_CLOSING | SEG_SUBFLOW, pop(m_ixdTags, LONG(0)), text);
        break;
    default:
        break;
    }
}
