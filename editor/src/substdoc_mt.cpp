// CSubstDoc: machine translation of one segment into the memory pane, as
// hit 1, through the outside machine-translation component.
#include "substdoc.h"

#include <chrono>
#include <clocale>
#include <memory>

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "document/bstrholder.h"
#include "document/mtclient.h"
#include "document/tmformat.h"
#include "document/tmsegdata.h"
#include "resource.h"
#include "textcore/cmnsettings.h"
#include "textcore/languages.h"
#include "textcore/segnav.h"
#include "textcore/ustring.h"
#include "views/resultpanes.h"
#include "views/tranview.h"

#include "doccommands.h"
#include "mainframe.h"

using namespace editordoc;

namespace {

constexpr LPARAM HINT_MEMORY_PANE = 0x40;
// The component's error texts are written in the Western code page.
constexpr UINT kMTErrorCodePage = 1252;
constexpr const char* kMTProgID = "K63MTA.K63MTAObj.1";

// Gives a text in every case: an empty error, or a failure while asking for it, ends in the
// general message from the resources.
CString MTErrorText(IK63MTAObj& mt)
{
    CString text;
    try {
        CBstrHolder error;
        mt.GetLastError(&error);
        if (!error.IsEmpty()) {
            // The conversion to CString goes by the global g_mbcp, so it is switched for this one
            // conversion and put back straight after, before other text is converted.
            const UINT saved = g_mbcp;
            g_mbcp = kMTErrorCodePage;
            text = CString(error.Get());
            g_mbcp = saved;
        }
    } catch (CException* e) {
        e->Delete();
    }
    if (text.IsEmpty())
        text.LoadString(IDS_MT_NO_TRANSLATION);
    return text;
}

} // namespace

void CSubstDoc::OnMTTranslate()
{
    DoMTTranslate(-1, TRUE);
}

void CSubstDoc::OnUpdateMTTranslate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty() && !m_bTMBusy);
}

// The component is created on first use and then kept in m_pMTObj for later calls. Until creation
// has succeeded the unique_ptr owns the object, so a failed start frees it and leaves m_pMTObj
// null, and the next call tries again.
BOOL CSubstDoc::EnsureMTObject(int bReport)
{
    if (m_pMTObj != NULL)
        return TRUE;
    auto mt = std::make_unique<IK63MTAObj>();
    if (!mt->CreateDispatch(kMTProgID)) {
        // The lookup's fallback stays quiet: the lookup reports its outcome.
        if (bReport)
            AfxMessageBox(IDS_MT_LOAD_FAILED, MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_pMTObj = mt.release();
    return TRUE;
}

// Returns 1 only when a translation was obtained and stored as hit 1; a missing segment, a missing
// component and a failed translation all give 0.
int CSubstDoc::DoMTTranslate(int nSegment, int bReport)
{
    const bool timings = GetCmnSettingsInt("ShowDebugTimings", 0) != 0;
    const auto started = std::chrono::steady_clock::now();
    CTranView* pTran = NULL;
    CTMView* pMemory = NULL;
    const long seg = SegmentToLookUp(nSegment, pTran, pMemory);
    if (seg < 0)
        return 0;
    POSITION posSource = FindSegment(m_SourceSegList, NULL, seg);
    if (posSource == NULL)
        return 0;

    CWaitScope wait(*this);
    // The old hits are dropped before the component is even started, so a failure further down
    // leaves an empty hit list and not the hits of another segment.
    m_nTMHitSeg = seg;
    m_TMHitList.RemoveAll();
    RemoveTmSelections();
    m_TMHitArr.RemoveAll();
    m_TMHitArr.SetSize(1);
    m_nCurTMHit = -1;
    if (!EnsureMTObject(bReport))
        return 0;

    const int bFOU = m_strDataType == "FOU" ? 1 : 0;
    CTMFormat format(0);
    CUString source = format.ConvertToTMFormat(m_SourceSegList, posSource, bFOU);
    // The segment-type mark is the memory's, not text to translate.
    if (source.GetLength() >= 2 && source[1] == u' ' && (source[0] == u'K' || source[0] == u'$'))
        source = source.Mid(2);

    // Only 0 means success, and a negative value means the component has an error text to show. A
    // caught exception sets 1, so its own message is not followed by a second one.
    long result = 1;
    CBstrHolder translation;
    try {
        CBstrHolder sent(source);
        result = m_pMTObj->TranslateSegment(&sent, m_strSourceLang, m_strTargetLang, &translation);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(IDS_MT_COM_PROBLEM, MB_ICONEXCLAMATION);
        result = 1;
    }
    if (result == 0) {
        CUString translated = translation.Text();
        CSegmentList hit;
        format.BuildTranslationSegList(m_SourceSegList, posSource, hit, source, translated, bFOU);
        for (POSITION pos = hit.GetHeadPosition(); pos != NULL;) {
            CSegment& item = hit.GetNext(pos);
            // The items still carry the number of their source segment; in the hit list the
            // segment number is the number of the hit, and this is the only one.
            item.m_nSegNum = 1;
            m_TMHitList.AddTail(item);
        }
        CTMSegData record;
        record.m_dwFirst = 0;
        record.m_dwSecond = 0;
        record.m_strTMName = m_strSourceLang;
        record.m_strText = source;
        record.m_dScore = 0.0;
        // Hits are counted from 1. SetSize(1) above made only the unused slot 0, so the array
        // grows by one here, and its index agrees with the segment number given to the items.
        m_TMHitArr.SetAtGrow(1, record);
    } else if (result < 0 && bReport) {
        AfxMessageBox(MTErrorText(*m_pMTObj), MB_ICONEXCLAMATION);
    }

    EnableMTOptionMenu(result == 0 ? 1 : 0);
    SetPasteOptionMenu(0);
    SetGlosPasteOptionMenu(0);
    pMemory->OnSetCaret(0);
    if (timings) {
        const double seconds =
            (double)std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        CString text;
        text.Format("Time Taken : %0.2f seconds", seconds);
        CWnd* pActive = CWnd::GetActiveWindow();
        ::MessageBox(pActive != NULL ? pActive->GetSafeHwnd() : NULL, text, "Debug Timings", MB_ICONEXCLAMATION);
    }
    UpdateAllViews(NULL, HINT_MEMORY_PANE, NULL);
    return result == 0 ? 1 : 0;
}
