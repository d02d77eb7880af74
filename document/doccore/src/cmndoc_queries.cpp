// Small queries on a translation document: a segment's lock, a language
// code, the context label of a piece of text.
#include "document/k63cmndoc.h"

#include "textcore/languages.h"
#include "textcore/segflags.h"

namespace {

const char kTextContext[] = "TEXT";
const char kStyleAttribute[] = "ts=\"";

// The value of the ts attribute in a tag's markup; empty when it has none.
CString StyleValue(const CString& markup)
{
    const int at = markup.Find(kStyleAttribute);
    if (at < 0)
        return CString();
    const int start = at + static_cast<int>(sizeof(kStyleAttribute)) - 1;
    const int end = markup.Find('"', start);
    return end < 0 ? CString() : markup.Mid(start, end - start);
}

CString MultiByteOf(const CUString& text)
{
    CString out;
    ConvertWideCharToMultiByte(text, out, CP_ACP);
    return out;
}

// The label a ts value gives: the generator's own values as they are, else
// the title it carries (up to ":&quot;" or "&quot;").
CString LabelOfStyle(const CString& value)
{
    if (value.IsEmpty())
        return kTextContext;
    if (value.Find("K63QXML") == 0)
        return value;
    const char titleStart[] = "title=&quot;";
    const int at = value.Find(titleStart);
    if (at < 0)
        return value;
    const int start = at + static_cast<int>(sizeof(titleStart)) - 1;
    int end = value.Find(":&quot;", start);
    if (end < 0)
        end = value.Find("&quot;", start);
    return end < 0 ? CString(kTextContext) : value.Mid(start, end - start);
}

} // namespace

int CK63CmnDoc::IsTranslationLocked(long nSeg)
{
    // A segment without a data record has no lock.
    if (nSeg < 0 || nSeg > m_nSourceSegs || m_nSourceSegs > m_SegDataArr.GetSize() || nSeg >= m_SegDataArr.GetSize())
        return FALSE;
    return (m_SegDataArr.GetAt(nSeg).m_nFlags & SD_LOCKED) != 0;
}

int CK63CmnDoc::IsValidLangCode(CString code)
{
    for (const LanguageTableEntry* entry = LanguageTable; entry->lpszCode != NULL; ++entry) {
        if (code == entry->lpszCode)
            return TRUE;
    }
    return FALSE;
}

CString CK63CmnDoc::GetTextContext(CList<CSegment, CSegment&>& list, POSITION pos)
{
    while (pos != NULL && !IsVisibleText(list.GetAt(pos).m_dwFlags))
        list.GetNext(pos);
    if (pos == NULL)
        return kTextContext;
    int paraDepth = 0;
    int sentenceDepth = 0;
    const CSegment* context = NULL;
    for (POSITION at = pos; at != NULL && context == NULL;) {
        const CSegment& item = list.GetPrev(at);
        const bool closing = (item.m_dwFlags & SEG_CLOSING) != 0;
        if (item.m_dwFlags & SEG_PARA) {
            if (closing)
                ++paraDepth;
            else if (paraDepth == 0)
                context = &item;
            else
                --paraDepth;
        } else if (item.m_dwFlags & SEG_SEGMENT) {
            if (closing)
                ++sentenceDepth;
            else if (sentenceDepth == 0 && MultiByteOf(item.m_strText).Find(kStyleAttribute) >= 0)
                context = &item;
            else
                --sentenceDepth;
        }
    }
    if (context == NULL)
        return kTextContext;
    return LabelOfStyle(StyleValue(MultiByteOf(context->m_strText)));
}
