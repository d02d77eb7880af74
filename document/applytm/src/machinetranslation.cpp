// Machine translation of the document through the outside component.
#include "document/k63cmndoc.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "document/docmessages.h"
#include "document/bstrholder.h"
#include "document/mtclient.h"
#include "document/tmformat.h"
#include "document/tmmatch.h"
#include "document/yeildapp.h"

int CK63CmnDoc::LoadMTObject()
{
    auto mt = std::make_unique<IK63MTAObj>();
    if (!mt->CreateDispatch("K63MTA.K63MTAObj.1")) {
        AfxMessageBox(IDS_MT_LOAD_FAILED, MB_ICONEXCLAMATION);
        return 0;
    }
    // The old object is deleted only after the new one has been created; a failed load leaves
    // m_pMTObj as it was.
    delete m_pMTObj;
    m_pMTObj = mt.release();
    return 1;
}

int CK63CmnDoc::IsMTSetup()
{
    if (m_pMTObj == NULL && !LoadMTObject())
        return 0;
    try {
        return m_pMTObj->GetMTEngineCount() != 0 ? 1 : 0;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

// Loads the component on first use. A failed load leaves the pointer NULL, so each further call
// tries again and shows the message again; ReApplyMT therefore asks once, before its loop.
int CK63CmnDoc::CanMTTranslate()
{
    if (m_pMTObj == NULL && !LoadMTObject())
        return 0;
    try {
        return m_pMTObj->AreLanguagesSupported(m_strSourceLang, m_strTargetLang) != 0 ? 1 : 0;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

void CK63CmnDoc::ReApplyMT(CProgressCtrl* p1, int from1, int to1, CProgressCtrl* p2, int from2, int to2,
                           int& mtWords)
{
    const long N = CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
    m_SegDataArr.SetSize(static_cast<int>(N + 2), -1);
    mtWords = 0;
    CopyHeaderItemsToTranslation();
    BuidSegPositions();
    const int canMT = CanMTTranslate();
    const int step = std::max(1, static_cast<int>(std::ceil(N * 0.02)));
    const int bFOU = m_strDataType == "FOU" ? 1 : 0;
    CTMMatch counter(this);
    CTMFormat format(0);
    for (int i = 1; i <= N; ++i) {
        if (StopProcessNow(0))
            return;
        CSegData& d = const_cast<CSegData&>(m_SegDataArr.ElementAt(i));
        // Runs before the test for translation, so segments are counted even when the component is
        // absent or the segment is closed.
        if ((d.m_nFlags & SD_COUNTED) == 0)
            counter.UpdateWordCounts(i, d);
        // Unlike ReApplyTM, this doesn't compare the score with what machine translation earns: an
        // open segment at 90 is sent too and ends at 100 less the penalty.
        const bool open = (d.m_nFlags & (SD_ACCEPTED | SD_LOCKED)) == 0
            && ((d.m_nFlags & (SD_PROPAGATED | SD_EDITED)) || d.m_dScore < 100.0);
        if (canMT && open && d.m_posSource != NULL) {
            CUString text = format.ConvertToTMFormat(m_SourceSegList, d.m_posSource, bFOU);
            if (text.GetLength() >= 2 && text[1] == u' ' && (text[0] == u'K' || text[0] == u'$'))
                text = text.Mid(2);
            CBstrHolder sent(text);
            CBstrHolder result;
            // Only a result of 0 is taken as a translation. An exception is not caught here: it
            // ends the run and reaches the caller, with earlier segments already replaced.
            if (m_pMTObj->TranslateSegment(&sent, m_strSourceLang, m_strTargetLang, &result) == 0) {
                CUString translated = result.Text();
                CList<CSegment, CSegment&> list;
                format.BuildTranslationSegList(m_SourceSegList, d.m_posSource, list, text, translated, bFOU);
                ReplaceTranSeg(i, list, 0.0, 1, 1);
                mtWords += GetSegmentWordCount(m_SegDataArr.ElementAt(i));
                CYeildApp::YeildProcessing(this);
                if (StopProcessNow(0))
                    return;
            }
        }
        // Multiplying before dividing keeps the integer result useful. With N = 130 the step is 3,
        // and at i = 39 a range of 0 to 100 shows 30.
        if (i % step == 0)
            SetApplyTMProgressBars(p1, p2, from1 + (to1 - from1) * i / static_cast<int>(N),
                                   from2 + (to2 - from2) * i / static_cast<int>(N));
    }
}
