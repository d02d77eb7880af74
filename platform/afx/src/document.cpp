// CDocument: the data of one document, its views, saving and its part of
// command routing. Views and frames are reached through the window layer.
#include "afx/document.h"

#include "afx/app.h"
#include "afx/archive.h"
#include "afx/exceptions.h"
#include "afx/file.h"
#include "afx/msgbox.h"
#include "document_strings.h"

#include <atomic>

// Holds one document's path, title, modified flag and list of views, and carries out loading,
// saving and closing. Loading and saving open a CFile, wrap it in a CArchive and call Serialize;
// the modified flag then tells the other methods whether anything is unsaved. The view list also
// governs lifetime: when it becomes empty, an auto-delete document closes and deletes itself.
// Window work goes through a table of functions installed with AfxSetDocViewLayer, and the code
// checks for its absence.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// NULL until a layer is installed. The pointer is atomic, so it can be set and read from different
// threads.
std::atomic<const AFX_DOCVIEW_LAYER*> g_docViewLayer{NULL};

} // namespace

void AfxSetDocViewLayer(const AFX_DOCVIEW_LAYER* pLayer)
{
    // Only the pointer is kept, so the table has to stay valid for as long as it is installed.
    g_docViewLayer = pLayer;
}

const AFX_DOCVIEW_LAYER* AfxGetDocViewLayer()
{
    return g_docViewLayer;
}

CDocument::CDocument() : m_bAutoDelete(TRUE), m_pDocTemplate(NULL), m_bModified(FALSE)
{
    afx::RegisterDocumentStrings();
}

CDocument::~CDocument()
{
    // Views still showing the document forget it.
    const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer();
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL) {
        CView* pView = GetNextView(pos);
        if (pLayer != NULL)
            pLayer->pfnSetViewDocument(pView, NULL);
    }
    // The template drops its pointer to this document, so it is not left pointing at freed memory.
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
    // For "/tmp/a.txt" the last slash is at 4 and the title becomes "a.txt"; a name without a
    // slash is used whole.
    const int slash = title.ReverseFind('/');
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
    if (const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer())
        pLayer->pfnSetViewDocument(pView, this);
    OnChangedViewList();
}

// Taking out the last view can delete the document through OnChangedViewList, so a caller must not
// touch it afterwards unless m_bAutoDelete is off. A view that is not listed changes nothing.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (pos == NULL)
        return;
    // The view leaves the list first, because OnChangedViewList decides by whether the list is
    // empty.
    m_viewList.RemoveAt(pos);
    if (const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer())
        pLayer->pfnSetViewDocument(pView, NULL);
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
    const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer();
    if (pLayer == NULL)
        return;
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL) {
        CView* pView = GetNextView(pos);
        // The sender is skipped because it made the change itself; a NULL sender updates every
        // view.
        if (pView != pSender)
            pLayer->pfnUpdateView(pView, pSender, lHint, pHint);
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
    // The file is opened before anything is dropped, so a path that cannot be opened leaves the
    // present contents alone.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        error.ReportError();
        return FALSE;
    }
    DeleteContents();
    // Marked until the load completes, so that a failed load shows the old
    // contents are gone.
    SetModifiedFlag(TRUE);
    try {
        CArchive archive(&file, CArchive::load);
        // Lets the objects being read find the document they belong to.
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        // Drops whatever was read before the failure. The modified flag stays TRUE, and the
        // template's OpenDocumentFile looks at it.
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
        // Closed inside the try, so that an error while the last buffered data is written out
        // counts as a failed save.
        archive.Close();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    // Reached only when everything was written; after a failure the document still counts as
    // modified and SaveModified asks again.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The frames of the views go (and the views with them).
    const BOOL bAutoDelete = m_bAutoDelete;
    // Switched off while the views go. Otherwise removing the last one would enter this method
    // again through OnChangedViewList, and the document would be deleted twice.
    m_bAutoDelete = FALSE;
    const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer();
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        if (pLayer != NULL)
            pLayer->pfnCloseView(pView);
        // Closing a view may already have taken it off the list. If it is still at the head it is
        // removed here, so the loop always moves on.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // After the delete no member may be used, here or in the callers.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Another frame still shows the document: closing this one loses nothing.
    if (const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer()) {
        POSITION pos = GetFirstViewPosition();
        while (pos != NULL) {
            CFrameWnd* pFrame = pLayer->pfnViewFrame(GetNextView(pos));
            if (pFrame != NULL && pFrame != pFrameArg)
                return TRUE;
        }
    }
    // No other frame shows the document, or there is no layer to ask, so unsaved changes are put
    // to the user.
    return SaveModified();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strTitle;
    if (name.IsEmpty())
        name = afx::LoadChainString(AFX_IDS_UNTITLED);
    CString prompt = afx::LoadChainString(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace("%1", name);
    // FALSE tells the caller to stop. Yes gives the result of the save, so a failed or cancelled
    // save also stops it. No goes on and leaves the modified flag set.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    // A document without a file, or whose file may not be written, asks for a name.
    if (m_strPathName.IsEmpty())
        return DoSave(NULL);
    CFileStatus status;
    // When the status cannot be read, for instance because the file has been removed, the save
    // goes ahead under the known path.
    if (CFile::GetStatus(m_strPathName, status) && (status.m_attribute & CFile::readOnly))
        return DoSave(NULL);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    // An empty name leads to the prompt, which starts from the current path or else from the
    // title. Title "Report" with extension ".txt" suggests "Report.txt", while a title that
    // already has a dot, such as "v1.2", is left as it is.
    CString newName = lpszPathName != NULL ? CString(lpszPathName) : CString();
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (newName.IsEmpty()) {
            newName = m_strTitle;
            CString ext;
            if (m_pDocTemplate != NULL && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
                !ext.IsEmpty() && newName.Find('.') < 0)
                newName += ext;
        }
        const UINT nIDSTitle = bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY;
        CWinApp* pApp = AfxGetApp();
        // Without an application object a temporary manager shows the prompt, which works because
        // prompting does not use the template list.
        const BOOL bChosen =
            pApp != NULL ? pApp->DoPromptFileName(newName, nIDSTitle, afx::kSaveFileFlags, FALSE, m_pDocTemplate)
                         : CDocManager().DoPromptFileName(newName, nIDSTitle, afx::kSaveFileFlags, FALSE,
                                                          m_pDocTemplate);
        if (!bChosen)
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // When saving a copy, the document keeps its own path and title.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(NULL);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own handlers come first; the template sees only the commands they leave.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != NULL && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
