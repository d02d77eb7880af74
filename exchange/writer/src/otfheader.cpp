// The header items of a translation before it is written: the declaration
// says UTF-8, the OpenTag version is 1.2, and the <file> element names the
// target language and charset.
#include "exchange/otfdocument.h"
#include "exchange/otfescape.h"
#include "exchange/otfwriter.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"

namespace {

// Replaces the value of the attribute name="..." in text; FALSE when the
// text has no such attribute.
bool ReplaceAttribute(CUString& text, const char* name, const CUString& value)
{
    const CUString start = CUString(name) + CUString("=\"");
    int at = text.Find(start);
    // Attribute names start after a blank.
    while (at > 0 && text.GetAt(at - 1) != u' ')
        at = text.Find(start, at + 1);
    if (at <= 0)
        return false;
    const int first = at + start.GetLength();
    const int end = text.Find(u"\"", first);
    if (end < 0)
        return false;
    text = text.Left(first) + value + text.Mid(end);
    return true;
}

} // namespace

void UpdateOpenTagHeader(COTFDocument& doc)
{
    CList<CSegment, CSegment&>& list = doc.tran;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        CSegment& seg = list.GetNext(pos);
        if (seg.m_nSegNum != 0 || (seg.m_dwFlags & SEG_CLOSING) != 0)
            continue;
        if (seg.m_dwFlags & SEG_XMLDECL) {
            seg.m_strText = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
        } else if (seg.m_dwFlags & SEG_ROOT) {
            ReplaceAttribute(seg.m_strText, "version", CUString("1.2"));
        } else if (seg.m_dwFlags & SEG_FILE) {
            const CString charset = GetCPEncoding(doc.targetCodePage);
            if (!charset.IsEmpty())
                ReplaceAttribute(seg.m_strText, "cs", EscapeOTFAttribute(CUString(static_cast<const char*>(charset))));
            if (!doc.targetLang.IsEmpty())
                ReplaceAttribute(seg.m_strText, "lc",
                                 EscapeOTFAttribute(CUString(static_cast<const char*>(doc.targetLang))));
        }
    }
}
