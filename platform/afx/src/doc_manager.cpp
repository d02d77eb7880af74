// CDocManager: the application's templates, the new and open commands and
// the file-name prompt.
#include "afx/document.h"

#include "afx/app.h"
#include "afx/msgbox.h"
#include "document_strings.h"

// Keeps the program's document templates in one list and turns the new and open commands into
// calls on them. Opening asks the templates how well they suit a path and passes the file to the
// best one, while counting, saving and closing walk the same list. The list holds untyped
// pointers, cast back to CDocTemplate on the way out. The manager owns the templates added to it
// and deletes those still listed when it is destroyed.
CDocManager::CDocManager() = default;

CDocManager::~CDocManager()
{
    while (!m_templateList.IsEmpty())
        delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A template is listed once only, since a second entry would make the destructor delete it
    // twice.
    if (pTemplate == NULL || m_templateList.Find(pTemplate) != NULL)
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    // GetNext also moves pos on, to NULL after the last template, which is what ends the loops
    // below.
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

int CDocManager::GetOpenDocumentCount()
{
    int count = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        POSITION docPos = pTemplate->GetFirstDocPosition();
        while (docPos != NULL) {
            pTemplate->GetNextDoc(docPos);
            count++;
        }
    }
    return count;
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    afx::RegisterDocumentStrings();
    const AFX_DOCVIEW_LAYER* pLayer = AfxGetDocViewLayer();
    // With no window layer installed there is no dialog, and callers see the same FALSE as for a
    // cancelled prompt.
    return pLayer != NULL && pLayer->pfnPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName)
{
    // The template that suits the file best; an open document of that path is the answer.
    CDocTemplate* pBest = NULL;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* pOpenDocument = NULL;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = NULL;
        const CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pMatch);
        // The strict comparison lets the template added first win a tie, for example when two both
        // answer yesAttemptForeign.
        if (match > bestMatch) {
            bestMatch = match;
            pBest = pTemplate;
        }
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pMatch;
            break;
        }
    }
    if (pOpenDocument != NULL)
        return pOpenDocument;
    if (pBest == NULL) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return NULL;
    }
    return pBest->OpenDocumentFile(lpszFileName);
}

BOOL CDocManager::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        // The first refusal ends the walk; documents saved before it stay saved.
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // A NULL path asks for a new, empty document. The template added first is used, whatever
    // others are listed.
    static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(NULL);
}

void CDocManager::OnFileOpen()
{
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, afx::kOpenFileFlags, TRUE, NULL))
        return;
    OpenDocumentFile(newName);
}
