// The frame over a document for the termbase commands' tests: the caret
// put into a segment's translation and a segment's text selected in a pane.
#pragma once

#include "docframe_fixture.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"

namespace editortest {

// The termbase server opens at its start the termbase it was left with.
inline void LeaveTermBaseOpen(const std::string& path)
{
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zef\\K63TBase", &key), ERROR_SUCCESS);
    const DWORD reopen = 1;
    RegSetValueExA(key, "TermBase", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegSetValueExA(key, "Reopen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&reopen), sizeof reopen);
    RegCloseKey(key);
}

class TermBaseFrameTest : public DocFrameTest {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable(Path("mlang.tmp").c_str());
    }

    // The caret at the end of segment nSeg's translation.
    void CaretAtEndOf(long nSeg)
    {
        CUndoSegList& list = m_pDoc->m_TranSegList;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos))
            if (list.GetAt(pos).m_nSegNum == nSeg && (list.GetAt(pos).m_dwFlags & SEG_TEXT)) {
                m_pTran->m_posCaret = pos;
                m_pTran->m_nCaretOffset = list.GetAt(pos).m_strText.GetLength();
                m_pTran->OnSetCaret(0);
                Paint();
                return;
            }
        ADD_FAILURE() << "segment " << nSeg << " has no translation text";
    }

    // Selects the whole first text item of segment nSeg in a pane.
    static void SelectText(CSourceView* pView, long nSeg)
    {
        CUndoSegList& list = pView->GetSegList();
        for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos))
            if (list.GetAt(pos).m_nSegNum == nSeg && (list.GetAt(pos).m_dwFlags & SEG_TEXT)) {
                pView->SetSelection(pos, pos, 0, list.GetAt(pos).m_strText.GetLength());
                return;
            }
    }

};

} // namespace editortest
