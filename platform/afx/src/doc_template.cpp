// CDocTemplate and CSingleDocTemplate: documents with their frames and views.
#include "afx/document.h"

#include "afx/app.h"
#include "afx/msgbox.h"
#include "document_strings.h"

// Ties a document class to its frame and view classes and carries out opening, matching and
// closing for the documents made from them. The base template keeps no documents, so its loops run
// over whatever a derived class reports through GetFirstDocPosition and GetNextDoc. The
// single-document template holds one pointer and reuses that document for later opens. Document
// and template point at each other, and AddDocument and RemoveDocument keep both sides in step.
// Frames are made, found and destroyed through the window layer, and without one a document can
// still exist with no display.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // A loaded string is kept, so the constructor and AddDocTemplate can both call this; the
    // second call only tries again when the first found nothing.
    if (m_strDocStrings.IsEmpty() && m_nIDResource != 0)
        m_strDocStrings = afx::LoadChainString(m_nIDResource);
}

// Walks over index line breaks and cuts out what follows. With "A\nB\nC" and index 1, the first
// break is at 1, start becomes 2, the next break is at 3, and Mid(2, 1) gives "B". Too few lines
// give FALSE and an empty string, while a line that is present but empty gives TRUE, so callers
// test for both.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // The index-th line of the template's string.
    rString.Empty();
    int start = 0;
    for (int i = 0; i < index; i++) {
        const int lineBreak = m_strDocStrings.Find('\n', start);
        if (lineBreak < 0)
            return FALSE;
        start = lineBreak + 1;
    }
    const int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == NULL)
        return NULL;
    CDocument* pDocument = static_cast<CDocument*>(m_pDocClass->CreateObject());
    // The call is virtual, so a derived template also records the document as its own here.
    if (pDocument != NULL)
        AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer();
    if (m_pFrameClass == NULL || pLayer == NULL)
        return NULL;
    return pLayer->pfnCreateFrame(this, pDoc, pOther);
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer(); pLayer != NULL && pFrame != NULL)
        pLayer->pfnInitialUpdateFrame(pFrame, pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = NULL;
}

POSITION CDocTemplate::GetFirstDocPosition() const
{
    // No position means no documents: matching, saving and closing in the base class pass over
    // their loops.
    return NULL;
}

CDocument* CDocTemplate::GetNextDoc(POSITION&) const
{
    return NULL;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = NULL;
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL) {
        CDocument* pDoc = GetNextDoc(pos);
        // The path has to be spelled exactly as the document holds it; a relative and a full path
        // to one file do not match.
        if (pDoc->GetPathName() == lpszPathName) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        const CString path = lpszPathName;
        // The ending is compared without regard to case: with the extension ".txt", "NOTES.TXT"
        // matches because its last four characters do. The length test comes first so that a path
        // shorter than the extension is turned down at once.
        if (path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    // Other paths are still accepted, only with less confidence, so a template whose extension
    // fits is preferred by CDocManager.
    return yesAttemptForeign;
}

CDocument* CDocTemplate::OpenDocumentFile(LPCSTR, BOOL)
{
    return NULL;
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = afx::LoadChainString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL) {
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    // GetNextDoc has moved pos on before OnCloseDocument runs, which matters because closing may
    // delete the document.
    while (pos != NULL)
        GetNextDoc(pos)->OnCloseDocument();
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(NULL)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document without a display has no frame to take it along.
    if (m_pOnlyDoc != NULL && m_pOnlyDoc->GetFirstViewPosition() == NULL) {
        CDocument* pDoc = m_pOnlyDoc;
        // Unlinking first clears the document's template pointer, so its destructor does not call
        // back into this half-destroyed template.
        RemoveDocument(pDoc);
        delete pDoc;
    }
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document must not make the template forget the one it holds.
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = NULL;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // The document's own address serves as the position. GetNextDoc casts it back and sets the
    // position to NULL, so a loop runs once, or not at all without a document.
    return m_pOnlyDoc != NULL ? reinterpret_cast<POSITION>(m_pOnlyDoc) : NULL;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = reinterpret_cast<CDocument*>(rPos);
    rPos = NULL;
    return pDoc;
}

// Opens a path, or starts an empty document for NULL, in the one document this template keeps.
// Returns NULL when the user cancels or a step fails.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer();
    CDocument* pDocument = m_pOnlyDoc;
    CFrameWnd* pFrame = NULL;
    BOOL bCreated = FALSE;
    if (pDocument != NULL) {
        // The one document is reused: its changes are saved or given up first.
        if (!pDocument->SaveModified())
            return NULL;
        // The frame is found through the document's first view; a document without views goes on
        // with no frame.
        POSITION pos = pDocument->GetFirstViewPosition();
        if (pos != NULL && pLayer != NULL)
            pFrame = pLayer->pfnViewFrame(pDocument->GetNextView(pos));
    } else {
        pDocument = CreateNewDocument();
        bCreated = TRUE;
        if (pDocument == NULL) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return NULL;
        }
        // The frame's view must not take the new document along when it fails.
        const BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, NULL);
        // The flag is put back before the result is looked at, so the document closes normally
        // from here on.
        pDocument->m_bAutoDelete = bAutoDelete;
        // A missing frame is a failure only if one could have been made. Without a frame class or
        // a layer, the document carries on undisplayed.
        if (pFrame == NULL && m_pFrameClass != NULL && pLayer != NULL) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            RemoveDocument(pDocument);
            delete pDocument;
            return NULL;
        }
    }

    // A document that could not be made is gone with its new frame; an
    // old one whose contents were dropped by the failed load starts afresh
    // rather than keep its old name over empty contents. One that kept its
    // contents keeps its name and its modified flag with them.
    auto giveUp = [&]() -> CDocument* {
        if (bCreated) {
            if (pFrame != NULL && pLayer != NULL)
                pLayer->pfnDestroyFrame(pFrame); // takes the document along
            else {
                RemoveDocument(pDocument);
                delete pDocument;
            }
        } else if (pDocument->IsModified() && !pDocument->KeepsContentsWhenOpenFails()) {
            // A load that fails midway leaves the modified flag set, which is how it is recognised
            // here. OnNewDocument then clears the path and the flag.
            SetDefaultTitle(pDocument);
            pDocument->OnNewDocument();
        }
        return NULL;
    };

    if (lpszPathName == NULL) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument())
            return giveUp();
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName))
            return giveUp();
        // The name changes only after the load has succeeded, so until then the document still
        // carries its former path.
        pDocument->SetPathName(lpszPathName);
    }

    // The layer makes the first frame the thread's main window.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
