// CDocument: the data of one document, its views and its part of command routing.
#include "afx/archive.h"
#include "afx/exceptions.h"
#include "afx/file.h"
#include "afxui/docview.h"

// Keeps a document's title, path, modified flag and list of views, and ties their lifetimes
// together. AddView and RemoveView keep the list and each view's m_pDocument in step and end in
// OnChangedViewList, which closes an auto-delete document once the list is empty. Loading and
// saving both run Serialize through a CArchive over a CFile. Commands the document does not handle
// go on to its template.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() : m_bAutoDelete(TRUE), m_pDocTemplate(NULL), m_bModified(FALSE) {}

CDocument::~CDocument()
{
    // Views still showing the document forget it.
    POSITION pos = GetFirstViewPosition();
    // The back pointers are cleared directly, not through RemoveView: with m_bAutoDelete set, the
    // emptied list would lead to OnCloseDocument and a second delete.
    while (pos != NULL)
        GetNextView(pos)->m_pDocument = NULL;
    if (m_pDocTemplate != NULL)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName;
    // The title is the file's name without its folder.
    CString title = lpszPathName;
    const int slash = title.ReverseFind('/');
    // "/data/plan.tdb" has its last slash at 5, so the title is Mid(6), "plan.tdb"; a path without
    // a slash is the title as it stands.
    SetTitle(slash >= 0 ? title.Mid(slash + 1) : title);
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

void CDocument::AddView(CView* pView)
{
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (pos == NULL)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = NULL;
    // The view has let go of the document before this call, which may delete the document; nothing
    // after it may touch a member.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    // GetNextView moves pos on before OnUpdate runs. The sender is left out as the source of the
    // change; a NULL sender updates every view.
    while (pos != NULL) {
        CView* pView = GetNextView(pos);
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    // The last view gone takes an auto-delete document with it.
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        error.ReportError();
        return FALSE;
    }
    // The old contents go only once the file is open, so a failed open leaves the document as it
    // was.
    DeleteContents();
    try {
        CArchive archive(&file, CArchive::load);
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        // Serialize may have stopped halfway, so the part already read is dropped.
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        error.ReportError();
        return FALSE;
    }
    try {
        CArchive archive(&file, CArchive::store);
        archive.m_pDocument = this;
        Serialize(archive);
        // Close writes out what the archive still buffers. Inside the try, a failure here counts
        // as a failed save and the modified flag stays.
        archive.Close();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The frames of the views go (and the views with them).
    const BOOL bAutoDelete = m_bAutoDelete;
    // Each view that goes ends in OnChangedViewList; with the flag still set, the last one would
    // start a second close inside this one.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL)
            pFrame->DestroyWindow();
        else
            pView->DestroyWindow();
        // A view that its window's end did not take off the list is removed here, or the loop
        // would meet it again forever.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return SaveModified();
}

BOOL CDocument::SaveModified()
{
    // Agrees to every close. An override returning FALSE keeps the frame open, since
    // CFrameWnd::OnClose asks through CanCloseFrame.
    return TRUE;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != NULL && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
