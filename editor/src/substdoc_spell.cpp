// CSubstDoc: Tools > Check Spelling..., run by the translation view with
// the checker the options chose.
#include "substdoc.h"

#include "afxui/afxwin.h"
#include "views/tranview.h"

void CSubstDoc::OnCheckSpelling()
{
    // The translation view itself, not one of the panes derived from it.
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        CView* pView = GetNextView(pos);
        if (pView->GetRuntimeClass() == RUNTIME_CLASS(CTranView)) {
            static_cast<CTranView*>(pView)->OnCheckSpelling(m_bSpellUseMSWord);
            return;
        }
    }
}

void CSubstDoc::OnUpdateCheckSpelling(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && (!m_bSpellUseMSWord || m_bWordSpelling));
}
