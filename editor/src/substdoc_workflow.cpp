// CSubstDoc: the WorkFlow menu of a document loaded from a workflow
// container: another sub-document, saving the sub-document back into the
// container, and the segment comment.
#include "substdoc.h"

#include "afxui/afxwin.h"
#include "com/ole_exceptions.h"
#include "resource.h"
#include "views/editorsmalldlgs.h"
#include "views/tranview.h"

#include "doccommands.h"
#include "dockind.h"

using namespace editordoc;

BOOL CSubstDoc::IsLoadedSubDocument() const
{
    return (m_dwFileType & 0xF) == DOCTYPE_WORKFLOW && (m_dwFileType & DOCF_WF_LOADED) != 0;
}

void CSubstDoc::OnOpenSubDocument()
{
    const CString path = GetPathName();
    // Opening the container anew offers all its sub-documents again.
    if (!path.IsEmpty() && SaveModified())
        OnOpenDocument(path);
}

void CSubstDoc::OnSaveSubDocument()
{
    // The stream goes back into the container, which stays open.
    m_dwFileType &= ~DOCF_WF_OPEN_CONTAINER;
    m_dwFileType |= DOCF_WF_FETCH_STREAM;
    OnSubstFileSave();
}

void CSubstDoc::OnSegmentComment()
{
    try {
        if (m_TranSegList.IsEmpty())
            return;
        CTranView* pTran = LastViewOf<CTranView>(*this);
        if (pTran == NULL || pTran->m_posCaret == NULL)
            return;
        if (m_TranSegList.GetAt(pTran->m_posCaret).m_nSegNum < 0)
            return;
        CSegCommentDlg dialog(AfxGetMainWnd());
        if (dialog.DoModal() == IDOK)
            SetModifiedFlag(TRUE);
    } catch (COleException* e) {
        // The container's comments are the workflow's own business.
        e->Delete();
    }
}

void CSubstDoc::OnUpdateOpenSubDocument(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsLoadedSubDocument() && m_nSubDocCount > 1);
}

void CSubstDoc::OnUpdateSubDocument(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsLoadedSubDocument());
}
