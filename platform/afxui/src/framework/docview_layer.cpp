// The window half of documents: their views, frames and the file dialog
// for their names, plugged into the core when the library loads.
#include "afx/app.h"
#include "afxui/afxres.h"
#include "afxui/commdlg.h"
#include "afxui/docview.h"

// Supplies the functions through which the document core reaches views, frames and the file
// dialog. They are collected in kDocViewLayer, which the initializer of g_layerInstalled hands to
// AfxSetDocViewLayer. CreateFrame builds a frame from a template's classes, and InitialUpdateFrame
// then settles the main window and has the frame update its views.
struct DocViewLayerAccess {
    static void SetViewDocument(CView* pView, CDocument* pDoc) { pView->m_pDocument = pDoc; }
};

namespace {

void UpdateView(CView* pView, CView* pSender, LPARAM lHint, CObject* pHint)
{
    pView->OnUpdate(pSender, lHint, pHint);
}

CFrameWnd* ViewFrame(CView* pView)
{
    return pView->GetParentFrame();
}

void CloseView(CView* pView)
{
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame != NULL)
        pFrame->DestroyWindow();
    else
        pView->DestroyWindow();
}

CFrameWnd* CreateFrame(CDocTemplate* pTemplate, CDocument* pDoc, CFrameWnd* pOther)
{
    // LoadFrame passes this context on to CFrameWnd::OnCreateClient, which makes the view from
    // m_pNewViewClass. It may live on the stack because the window is created before LoadFrame
    // returns.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = pTemplate->m_pViewClass;
    context.m_pNewDocTemplate = pTemplate;
    auto* pFrame = static_cast<CFrameWnd*>(pTemplate->m_pFrameClass->CreateObject());
    if (pFrame == NULL)
        return NULL;
    if (!pFrame->LoadFrame(pTemplate->m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context))
        return NULL; // a frame that failed deleted itself
    return pFrame;
}

void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    // The first frame of a program becomes its main window.
    CWinThread* pThread = AfxGetThread();
    // This has to precede the call below: the frame compares itself with m_pMainWnd to choose how
    // it is first shown.
    if (pThread != NULL && pThread->m_pMainWnd == NULL)
        pThread->m_pMainWnd = pFrame;
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void DestroyFrame(CFrameWnd* pFrame)
{
    pFrame->DestroyWindow();
}

// "Description|*.ext|" of the template, then all files.
CString FilterOf(CDocTemplate* pTemplate)
{
    // A filter name "Plans" with the extension ".tdb" gives "Plans|*.tdb|". If either is missing,
    // only the entry for all files remains.
    CString filter;
    CString name;
    CString ext;
    if (pTemplate != NULL && pTemplate->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
        pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
        filter = name + "|*" + ext + "|";
    CString all;
    all.LoadString(AFX_IDS_ALLFILTER);
    return filter + all + "|*|";
}

BOOL PromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    CString ext;
    if (pTemplate != NULL)
        pTemplate->GetDocString(ext, CDocTemplate::filterExt);
    // The + 1 skips the leading dot, so ".tdb" is passed as "tdb". The dialog keeps this pointer,
    // so ext must outlive it.
    CFileDialog dialog(bOpenFileDialog, ext.IsEmpty() ? NULL : (LPCSTR)ext + 1, fileName, lFlags,
                       FilterOf(pTemplate), AfxGetMainWnd());
    CString title;
    title.LoadString(nIDSTitle);
    // Only the pointer is stored; title has to stay unchanged until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // A cancelled dialog has returned above, leaving the caller's name untouched.
    fileName = dialog.GetPathName();
    return TRUE;
}

const AFX_DOCVIEW_LAYER kDocViewLayer = {
    &DocViewLayerAccess::SetViewDocument, &UpdateView, &ViewFrame, &CloseView, &CreateFrame, &InitialUpdateFrame,
    &DestroyFrame, &PromptFileName,
};

// Documents made before any window still reach their views.
const bool g_layerInstalled = [] {
    AfxSetDocViewLayer(&kDocViewLayer);
    return true;
}();

} // namespace
