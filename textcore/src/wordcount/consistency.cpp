// Tag pairing over a segment list. Tags are pushed as they open and popped as
// they close; the first pair that does not match, a closing tag with nothing
// open, or (outside align mode) a tag left open is shown to the user.
#include "textcore/consistency.h"

#include "K63Ext/resource.h"
#include "textcore/zefconv.h"

#include "afx/msgbox.h"
#include "afx/resources.h"

#include <vector>

int g_bCheckAlignMode = TRUE;
int g_bCheckReporting = TRUE;

namespace {

// Items that never take part in pairing.
constexpr DWORD SEG_UNPAIRED_MASK = SEG_STANDALONE | SEG_PAGEBREAK | SEG_MARK80 | SEG_TEXT | SEG_XMLDECL;

CString LoadMessageFormat(UINT nID)
{
    char szFormat[512];
    // The program's table may give its own text; the library's is the fallback.
    if (AfxLoadString(nID, szFormat, sizeof szFormat) == 0 &&
        LoadStringA(AfxThisModule(), nID, szFormat, sizeof szFormat) == 0)
        return CString();
    return CString(szFormat);
}

// The tag's text as the message shows it: code page 1252, characters
// outside it replaced by the conversion's default character.
CString TextIn1252(const CUString& text)
{
    CString out;
    const int nBytes = zefWideCharToMultiByte(1252, 0, text, text.GetLength(), NULL, 0, NULL, NULL);
    if (nBytes > 0) {
        zefWideCharToMultiByte(1252, 0, text, text.GetLength(), out.GetBuffer(nBytes), nBytes, NULL, NULL);
        out.ReleaseBuffer(nBytes);
    }
    return out;
}

void ReportItem(const CSegment& item)
{
    if (!g_bCheckReporting)
        return;
    CString message;
    message.Format(LoadMessageFormat(IDS_FILE_CONSISTENCY_ERROR), item.m_nSegNum, TextIn1252(item.m_strText));
    if (AfxMessageBox(message, MB_YESNO) == IDNO)
        g_bCheckReporting = FALSE;
}

bool IsFaultyPair(const CSegment& opening, const CSegment& closing)
{
    if ((opening.m_dwFlags & SEG_PAIR_MASK) != (closing.m_dwFlags & SEG_PAIR_MASK))
        return true;
    return opening.m_nTagId != 0 && closing.m_nTagId != 0 && opening.m_nTagId != closing.m_nTagId;
}

} // namespace

void SetCheckAlignMode(int mode)
{
    g_bCheckAlignMode = mode != 0;
}

void ConsistencyCheck(CList<CSegment, CSegment&>& list)
{
    std::vector<POSITION> open;
    LONG nInForce = -1;
    bool bContinue = true;

    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum != nInForce) {
            if (g_bCheckAlignMode)
                open.clear();
            nInForce = item.m_nSegNum;
        }
        if (item.m_dwFlags & SEG_UNPAIRED_MASK)
            continue;
        if (!(item.m_dwFlags & SEG_CLOSING)) {
            open.push_back(here);
            continue;
        }
        if (open.empty()) {
            if (g_bCheckAlignMode)
                continue;
            ReportItem(item);
            bContinue = false;
            break;
        }
        CSegment& opening = list.GetAt(open.back());
        open.pop_back();
        if (IsFaultyPair(opening, item)) {
            ReportItem(item);
            bContinue = false;
            break;
        }
        // A pair is shown or hidden as a whole.
        if (((opening.m_dwFlags ^ item.m_dwFlags) & SEG_HIDDEN) != 0) {
            opening.m_dwFlags |= SEG_HIDDEN;
            item.m_dwFlags |= SEG_HIDDEN;
        }
    }

    if (!g_bCheckAlignMode && bContinue && !open.empty())
        ReportItem(list.GetAt(open.back()));
}
