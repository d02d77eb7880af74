// Reading and writing the tagged form of a termbase text.
#include "termbase/ui/uniscribetext.h"

#include "afx/msgbox.h"
#include "controls_ids.h"
#include "termbase/tbtext.h"

#include <string>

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

const TagRow* LookUpTag(const CUString& upperTag)
{
    for (const TagRow& row : kTagTable)
        if (upperTag.Compare(CUString(row.text)) == 0)
            return &row;
    return nullptr;
}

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
CUString EscapeText(const CUString& text)
{
    CUString escaped;
    for (int i = 0; i < text.GetLength(); i++) {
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
    return escaped;
}

CUString UnescapeText(const CUString& text)
{
    CUString plain;
    for (int i = 0; i < text.GetLength(); i++) {
        const Entity* entity = nullptr;
        if (text[i] == u'&')
            for (const Entity& e : kEntities) {
                const int length = static_cast<int>(std::char_traits<char16_t>::length(e.reference));
                if (text.Mid(i, length).Compare(e.reference) == 0)
                    entity = &e;
            }
        if (entity == nullptr) {
            plain += text[i];
            continue;
        }
        plain += entity->ch;
        i += static_cast<int>(std::char_traits<char16_t>::length(entity->reference)) - 1;
    }
    return plain;
}

CUString Wrap(const char* open, const CUString& inner, const char* close)
{
    return CUString(open) + inner + CUString(close);
}

} // namespace

int CUniscribeText::SetText(const CUString& text, long lcid)
{
    m_Runs.RemoveAll();
    return ParseTaggedText(text, lcid);
}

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

int CUniscribeText::ParseTaggedText(const CUString& text, long /*lcid*/)
{
    const int length = text.GetLength();
    CList<DWORD, DWORD> stack(10);
    CUString linkTarget;
    int pos = 0;
    while (true) {
        const int open = text.Find(u"<", pos);
        if (open < 0) {
            EmitRun(text.Mid(pos), stack, linkTarget);
            break;
        }
        const int tagLength = (open + 1 < length && text[open + 1] == u'/') ? 4 : 3;
        CUString tag = text.Mid(open, tagLength);
        tag.MakeUpper();
        const TagRow* row = LookUpTag(tag);
        if (row == nullptr)
            return ParseError(IDS_TB_UNKNOWN_TAG);
        if (row->kind == kClose) {
            if (stack.IsEmpty())
                return ParseError(IDS_TB_TAG_POSITION);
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

CUString CUniscribeText::GetTaggedText(long /*lcid*/) const
{
    CUString tagged;
    for (POSITION pos = m_Runs.GetHeadPosition(); pos != nullptr;) {
        const CTextRun& run = m_Runs.GetNext(pos);
        CUString element = EscapeText(run.m_Text);
        if ((run.m_Flags & kRunBold) != 0)
            element = Wrap("<B>", element, "</B>");
        if ((run.m_Flags & kRunItalic) != 0)
            element = Wrap("<I>", element, "</I>");
        if ((run.m_Flags & kRunUnderline) != 0)
            element = Wrap("<U>", element, "</U>");
        if ((run.m_Flags & kRunLink) != 0)
            element = CUString("<A=") + run.m_LinkTarget + CUString(">") + element + CUString("</A>");
        tagged += element;
    }
    return tagged;
}

CUString CUniscribeText::GetPlainText(long lcid) const
{
    CUString plain;
    for (POSITION pos = m_Runs.GetHeadPosition(); pos != nullptr;)
        plain += m_Runs.GetNext(pos).m_Text;
    if (!plain.IsEmpty())
        MakeIndexString(plain, lcid);
    return plain;
}
