// Reading and writing the tagged form of a termbase text.
#include "termbase/ui/uniscribetext.h"

#include "afx/msgbox.h"
#include "controls_ids.h"
#include "termbase/tbtext.h"

#include <string>
#include <string_view>

namespace {

enum TagKind { kNoTag = 0, kOpenWithValue = 1, kClose = 2, kOpen = 3 };

struct TagRow {
    const char* text;
    int kind;
    DWORD flag;
};

// Searched in this order; a lookup of anything else gives kNoTag.
constexpr TagRow kTagTable[] = {
    {"<U>", kOpen, kRunUnderline},  {"</U>", kClose, kRunUnderline}, {"<B>", kOpen, kRunBold},
    {"</B>", kClose, kRunBold},     {"<I>", kOpen, kRunItalic},      {"</I>", kClose, kRunItalic},
    {"<A=", kOpenWithValue, kRunLink}, {"</A>", kClose, kRunLink},
};

// Expects the tag in upper case, since the comparison is exact. Null means that the text is no
// known tag.
const TagRow* LookUpTag(const CUString& upperTag)
{
    for (const TagRow& row : kTagTable)
        if (upperTag.Compare(CUString(row.text)) == 0)
            return &row;
    return nullptr;
}

// Returns 0, the parser's failure value, so that a caller can report and leave in one statement.
int ParseError(UINT idMessage)
{
    AfxMessageBox(idMessage, MB_OK);
    return 0;
}

struct Entity {
    WCHAR ch;
    const char16_t* reference;
};

constexpr Entity kEntities[] = {{u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {0x00A0, u"&nbsp;"}};

// The entity references are worked on the UTF-16 text itself: going through
// the language's code page would turn every character outside it (a CJK
// term in a Western language's entry) into a question mark.
// Both directions build the result in one growing buffer: a string that
// grew to its exact length on every character would copy the whole text
// each time, and a term may run to millions of characters.
CUString EscapeText(const CUString& text)
{
    const int length = text.GetLength();
    std::u16string escaped;
    escaped.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; i++) {
        const WCHAR ch = text[i];
        const Entity* entity = nullptr;
        for (const Entity& e : kEntities)
            if (e.ch == ch)
                entity = &e;
        if (entity != nullptr)
            escaped += entity->reference;
        else
            escaped += ch;
    }
    return CUString(escaped.data(), static_cast<int>(escaped.size()));
}

// Works in a single pass, so text produced by one replacement is not examined again: "&amp;lt;"
// becomes "&lt;" and not "<". References match in lower case only.
CUString UnescapeText(const CUString& text)
{
    const int length = text.GetLength();
    const std::u16string_view units(static_cast<const WCHAR*>(text), static_cast<size_t>(length));
    std::u16string plain;
    plain.reserve(static_cast<size_t>(length));
    for (size_t i = 0; i < units.size(); i++) {
        const Entity* entity = nullptr;
        if (units[i] == u'&')
            for (const Entity& e : kEntities)
                if (units.substr(i).starts_with(e.reference))
                    entity = &e;
        // An ampersand that begins no known reference is kept as an ordinary character.
        if (entity == nullptr) {
            plain += units[i];
            continue;
        }
        plain += entity->ch;
        // Skips the rest of the reference; the loop's own increment accounts for the remaining
        // unit. For "&lt;" this adds 3.
        i += std::char_traits<char16_t>::length(entity->reference) - 1;
    }
    return CUString(plain.data(), static_cast<int>(plain.size()));
}

CUString Wrap(const char* open, const CUString& inner, const char* close)
{
    return CUString(open) + inner + CUString(close);
}

} // namespace

// Returns 1 on success and 0 after a parse error. The old runs are gone in both cases, and runs
// emitted before the error stay in the list.
int CUniscribeText::SetText(const CUString& text, long lcid)
{
    m_Runs.RemoveAll();
    return ParseTaggedText(text, lcid);
}

// The run's flags are the union of all elements open at this point, so the stack has to be in the
// state that applied to the piece, not the state after the next tag.
void CUniscribeText::EmitRun(const CUString& piece, const CList<DWORD, DWORD>& stack, const CUString& linkTarget)
{
    CTextRun run;
    run.m_Text = UnescapeText(piece);
    for (POSITION pos = stack.GetHeadPosition(); pos != nullptr;)
        run.m_Flags |= stack.GetNext(pos);
    if ((run.m_Flags & kRunLink) != 0)
        run.m_LinkTarget = linkTarget;
    m_Runs.AddTail(run);
}

// Cuts the text at each "<" and emits the piece before it, then updates the stack of open
// elements. A literal "<" has to arrive as a reference, because a bare one is taken as the start
// of a tag.
int CUniscribeText::ParseTaggedText(const CUString& text, long /*lcid*/)
{
    const int length = text.GetLength();
    CList<DWORD, DWORD> stack(10);
    CUString linkTarget;
    int pos = 0;
    while (true) {
        const int open = text.Find(u"<", pos);
        if (open < 0) {
            // Reached by empty text too, which gives one run with empty text. Text that ends in a
            // tag leaves through the length check below and gets no empty run at its end.
            EmitRun(text.Mid(pos), stack, linkTarget);
            break;
        }
        // Opening tags are compared by three characters, "<B>" or "<A=", and closing ones by four,
        // "</B>".
        const int tagLength = (open + 1 < length && text[open + 1] == u'/') ? 4 : 3;
        CUString tag = text.Mid(open, tagLength);
        // Makes lower-case tags acceptable as well.
        tag.MakeUpper();
        const TagRow* row = LookUpTag(tag);
        if (row == nullptr)
            return ParseError(IDS_TB_UNKNOWN_TAG);
        if (row->kind == kClose) {
            if (stack.IsEmpty())
                return ParseError(IDS_TB_TAG_POSITION);
            // The piece is emitted before the stack changes, so it still carries the element that
            // ends here.
            if (pos < open)
                EmitRun(text.Mid(pos, open - pos), stack, linkTarget);
            // Any closing tag ends the innermost element, whichever it is.
            stack.RemoveTail();
            pos = open + tagLength;
        } else {
            if (pos < open)
                EmitRun(text.Mid(pos, open - pos), stack, linkTarget);
            if (row->kind == kOpenWithValue) {
                const int close = text.Find(u">", open);
                if (close < 0)
                    return ParseError(IDS_TB_LINK_TAG_UNCLOSED);
                // For "<A=x1>" at position 0, the bracket is found at 5 and the target is the 5 -
                // 0 - 3 = 2 characters "x1". It is stored without replacing references.
                linkTarget = text.Mid(open + tagLength, close - open - tagLength);
                pos = close + 1;
            } else {
                pos = open + tagLength;
            }
            stack.AddTail(row->flag);
        }
        if (pos >= length)
            break;
    }
    if (!stack.IsEmpty())
        return ParseError(IDS_TB_TAGS_UNBALANCED);
    return 1;
}

// Each run opens and closes its own tags, bold innermost and the link outermost. Nesting from the
// source is therefore not kept: "<B>a<I>b</I></B>" comes back as "<B>a</B><I><B>b</B></I>".
CUString CUniscribeText::GetTaggedText(long /*lcid*/) const
{
    std::u16string tagged;
    for (POSITION pos = m_Runs.GetHeadPosition(); pos != nullptr;) {
        const CTextRun& run = m_Runs.GetNext(pos);
        CUString element = EscapeText(run.m_Text);
        if ((run.m_Flags & kRunBold) != 0)
            element = Wrap("<B>", element, "</B>");
        if ((run.m_Flags & kRunItalic) != 0)
            element = Wrap("<I>", element, "</I>");
        if ((run.m_Flags & kRunUnderline) != 0)
            element = Wrap("<U>", element, "</U>");
        // The target is written unescaped, matching how the parser reads it.
        if ((run.m_Flags & kRunLink) != 0)
            element = CUString("<A=") + run.m_LinkTarget + CUString(">") + element + CUString("</A>");
        tagged.append(static_cast<const WCHAR*>(element), static_cast<size_t>(element.GetLength()));
    }
    return CUString(tagged.data(), static_cast<int>(tagged.size()));
}

CUString CUniscribeText::GetPlainText(long lcid) const
{
    std::u16string joined;
    for (POSITION pos = m_Runs.GetHeadPosition(); pos != nullptr;) {
        const CUString& text = m_Runs.GetNext(pos).m_Text;
        joined.append(static_cast<const WCHAR*>(text), static_cast<size_t>(text.GetLength()));
    }
    CUString plain(joined.data(), static_cast<int>(joined.size()));
    if (!plain.IsEmpty())
        MakeIndexString(plain, lcid);
    return plain;
}
