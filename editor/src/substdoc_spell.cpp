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
            static_cast<CTranView*>(pView)->OnCheckSpelling(UsesWordSpelling());
            return;
        }
    }
}

void CSubstDoc::OnUpdateCheckSpelling(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty());
}

int CSubstDoc::UsesWordSpelling() const
{
    // Without the word processor the built-in engine checks, whatever the
    // options ask for: the command is never greyed for good.
    return m_bSpellUseMSWord && m_bWordSpelling ? 1 : 0;
}
