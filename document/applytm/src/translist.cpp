// The translation list's shape: the OpenTag header of an empty translation
// and where a segment's translation items go.
#include "document/k63cmndoc.h"

#include "document/opentagcharset.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segnav.h"

// Looks up the code page's charset name, preferring the second name in the entry and falling back
// to the first. The first entry with the number decides. Code page 0, an unlisted page or an entry
// without names gives an empty string.
CString OpenTagCharsetName(long codePage)
{
    if (codePage == 0)
        return CString();
    InitCodePageTable();
    for (const CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; ++e) {
        if (e->uiCodePage != static_cast<UINT>(codePage))
            continue;
        if (e->lpszCharset[0] != NULL && e->lpszCharset[1] != NULL && *e->lpszCharset[1] != '\0')
            return CString(e->lpszCharset[1]);
        return e->lpszCharset[0] != NULL ? CString(e->lpszCharset[0]) : CString();
    }
    return CString();
}

namespace {

// The file element of a translation: every path that starts a translation
// names the charset the same way (the code page's web name).
CString OpenTagFileElement(CK63CmnDoc& doc)
{
    CString charset;
    const CString name = OpenTagCharsetName(doc.m_nTargetCP);
    // The trailing space belongs to the attribute, so leaving cs out for a nameless code page
    // doesn't leave a double space in the element.
    if (!name.IsEmpty())
        charset.Format("cs=\"%s\" ", static_cast<LPCSTR>(name));
    CString text;
    text.Format("<file lc=\"%s\" %stool=\"%s\" datatype=\"%s\" original=\"%s\" ts=\"%s\">",
                static_cast<LPCSTR>(doc.m_strTargetLang), static_cast<LPCSTR>(charset), "K63Subst.exe",
                static_cast<LPCSTR>(doc.m_strDataType), static_cast<LPCSTR>(doc.m_strSourceFile),
                static_cast<LPCSTR>(doc.m_strOTFTimeStamp));
    return text;
}

} // namespace

void CK63CmnDoc::CopyHeaderItemsToTranslation()
{
    // Acts only on an empty list, so a translation that has been started keeps its header.
    if (!m_TranSegList.IsEmpty())
        return;
    for (POSITION pos = m_SourceSegList.GetHeadPosition(); pos != NULL;) {
        CSegment item = m_SourceSegList.GetNext(pos);
        if (item.m_nSegNum != 0)
            break;
        // Only the copy gets the newly built file element; the source item keeps its text.
        if ((item.m_dwFlags & 0x80000004) == 4)
            item.m_strText = CUString(static_cast<LPCSTR>(OpenTagFileElement(*this)));
        m_TranSegList.AddTail(item);
    }
}

// Finds the item after which segment nSeg's items belong. It tries the item before its own
// translation, then the last item of the nearest translated segment below, then the item before
// the nearest one above. With 1 and 3 translated, segment 2 goes after the last item of 1. NULL
// means the head of the list, and ReplaceTranSeg and BuildNonTranslatedSegs go by that rather than
// by bHead.
POSITION CK63CmnDoc::TranslationInsertPoint(long nSeg, bool& bHead)
{
    bHead = false;
    const POSITION own = m_SegDataArr.ElementAt(static_cast<int>(nSeg)).m_posTrans;
    if (own != NULL) {
        POSITION before = own;
        m_TranSegList.GetPrev(before);
        bHead = before == NULL;
        return before;
    }
    for (long m = nSeg - 1; m >= 1; --m) {
        POSITION pos = m_SegDataArr.ElementAt(static_cast<int>(m)).m_posTrans;
        if (pos == NULL)
            continue;
        POSITION last = pos;
        // A segment can own several items, so the walk continues to the last one with its number;
        // inserting after the first would split it.
        while (pos != NULL) {
            const POSITION here = pos;
            if (m_TranSegList.GetNext(pos).m_nSegNum != m)
                break;
            last = here;
        }
        return last;
    }
    for (long m = nSeg + 1; m <= m_nSourceSegs && m < m_SegDataArr.GetSize(); ++m) {
        const POSITION pos = m_SegDataArr.ElementAt(static_cast<int>(m)).m_posTrans;
        if (pos == NULL)
            continue;
        POSITION before = pos;
        m_TranSegList.GetPrev(before);
        bHead = before == NULL;
        return before;
    }
    return m_TranSegList.GetTailPosition(); // NULL on an empty list: the head
}
