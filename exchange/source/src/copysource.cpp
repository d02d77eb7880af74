// Starting a translation from the source: every item copied, texts emptied
// or adapted, and the file header rewritten for the target language.
#include "exchange/otfdocument.h"
#include "exchange/otfescape.h"
#include "exchange/sourceproc.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"

namespace {

CUString Attribute(const char* name, const CString& value)
{
    return CUString(name) + CUString("=\"") + EscapeOTFAttribute(CUString(static_cast<const char*>(value)))
           + CUString("\"");
}

// The <file> element of the translation; values escaped, so that a name
// with a quote or an ampersand keeps the tag well formed.
CUString TargetFileTag(COTFDocument& doc, const CString& tool)
{
    CUString tag = CUString("<file ") + Attribute("lc", doc.targetLang) + CUString(" ");
    if (doc.targetCodePage != 0)
        tag += Attribute("cs", GetCPEncoding(doc.targetCodePage)) + CUString(" ");
    tag += Attribute("tool", tool) + CUString(" ") + Attribute("datatype", doc.dataType) + CUString(" ")
           + Attribute("original", doc.originalName) + CUString(" ") + Attribute("ts", doc.skeletonRef)
           + CUString(">");
    return tag;
}

} // namespace

void CopySource(COTFDocument& doc, int copyText, CString tool)
{
    // The header's names are ASCII; their conversion must not depend on
    // the code page of the last file read.
    const UINT savedCodePage = g_mbcp;
    g_mbcp = 65001;
    const CUString fileTag = TargetFileTag(doc, tool);
    g_mbcp = savedCodePage;

    int segments = 0;
    LONG last = -1;
    for (POSITION pos = doc.source.GetHeadPosition(); pos != NULL;) {
        CSegment seg = doc.source.GetNext(pos);
        if (IsVisibleText(seg.m_dwFlags)) {
            if (!copyText)
                seg.m_strText.Empty();
            else
                doc.ops.AutoMatch(seg.m_strText);
            if (seg.m_nSegNum != last)
                ++segments;
            last = seg.m_nSegNum;
        } else if ((seg.m_dwFlags & (SEG_CLOSING | SEG_FILE)) == SEG_FILE) {
            seg.m_strText = fileTag;
        }
        doc.tran.AddTail(seg);
    }
    doc.sourceSegments = CountOTFSegments(doc.source);
    doc.data.SetSize(doc.sourceSegments + 2);
    doc.ops.BuildSegPositions();
    doc.tranSegments = segments;
}
