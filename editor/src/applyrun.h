// What a whole-document apply (memory or termbase) switches off while it
// runs: the frame's commands, the undo and the progress window.
#pragma once

#include "mainframe.h"
#include "substdoc.h"

// Everything the apply switches off, switched on again on every way out.
class CSubstDoc::CApplyRun {
public:
    explicit CApplyRun(CSubstDoc& doc) : m_doc(doc)
    {
        m_doc.m_bTMBusy = 1;
        if (CMainFrame* pFrame = m_doc.GetMainFrame())
            pFrame->EnableFrameUI(FALSE);
    }
    ~CApplyRun()
    {
        m_doc.EndProgress();
        if (CMainFrame* pFrame = m_doc.GetMainFrame())
            pFrame->EnableFrameUI(TRUE);
        m_doc.m_bTMBusy = 0;
        m_doc.EnableUndo(TRUE);
    }
    CApplyRun(const CApplyRun&) = delete;
    CApplyRun& operator=(const CApplyRun&) = delete;

private:
    CSubstDoc& m_doc;
};
