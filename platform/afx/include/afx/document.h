// Documents and the templates that make them, without their windows: a
// document loads, saves, is processed and asks to be saved with no display.
// Its views, frames and the file-name prompt belong to the window library,
// which plugs in through AfxSetDocViewLayer; without it a document has no
// views, a template makes no frames and a prompt for a name fails.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/collections.h"
#include "afx/cstring.h"

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

// Commands and prompts of the document side (the same values as the window
// library's resource header).
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define AFX_IDS_UNTITLED 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_SAVEFILECOPY 0xF002
#define AFX_IDS_OPENFILE 0xF003
#define AFX_IDS_ALLFILTER 0xF004
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104

// The calls through which documents reach their views and frames.
struct AFX_DOCVIEW_LAYER {
    void (*pfnSetViewDocument)(CView* pView, CDocument* pDoc);
    void (*pfnUpdateView)(CView* pView, CView* pSender, LPARAM lHint, CObject* pHint);
    CFrameWnd* (*pfnViewFrame)(CView* pView);
    // Destroys the view's frame (or the view when it has none).
    void (*pfnCloseView)(CView* pView);
    CFrameWnd* (*pfnCreateFrame)(CDocTemplate* pTemplate, CDocument* pDoc, CFrameWnd* pOther);
    void (*pfnInitialUpdateFrame)(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible);
    void (*pfnDestroyFrame)(CFrameWnd* pFrame);
    // The open or save file dialog for a document of pTemplate (NULL: any).
    BOOL (*pfnPromptFileName)(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                              CDocTemplate* pTemplate);
};

void AfxSetDocViewLayer(const AFX_DOCVIEW_LAYER* pLayer);
const AFX_DOCVIEW_LAYER* AfxGetDocViewLayer();

// What makes documents with their frames and views. The resource string of
// m_nIDResource holds the template's texts separated by line breaks (see
// DocStringIndex).
class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative,
                      yesAlreadyOpen };

    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

    virtual void LoadTemplate();
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual CDocument* CreateNewDocument();
    // A frame with a view on pDoc (NULL without a frame class or a display).
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual POSITION GetFirstDocPosition() const;
    virtual CDocument* GetNextDoc(POSITION& rPos) const;
    // How well the path suits the template: an open document of that path,
    // a matching extension, or only maybe.
    virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch);
    // NULL path: a new document.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE);
    virtual void SetDefaultTitle(CDocument* pDocument);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
};

// One document at a time: a new or opened file reuses the document object
// and its frame, after the old contents were saved or given up.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

protected:
    CDocument* m_pOnlyDoc;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Every view but pSender hears of the change (OnUpdate) with the hint
    // word and object, which only the views interpret.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = NULL);

    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // TRUE when a failed OnOpenDocument leaves the contents as they were
    // (a document that reads the whole file before it lets go of its own).
    // The framework's own open drops them first, so by default a failed
    // open over a modified document starts it afresh.
    virtual BOOL KeepsContentsWhenOpenFails() const { return FALSE; }
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    virtual void OnCloseDocument();
    // FALSE keeps the frame open (the user cancelled the save prompt).
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks "Save changes to <title>?" of a modified document: Yes saves
    // (FALSE when that fails), No gives the changes up, Cancel vetoes.
    virtual BOOL SaveModified();
    virtual void OnChangedViewList();
    // Saves under lpszPathName, or under a name the user picks when NULL;
    // bReplace makes the saved name the document's own.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete; // the document is deleted when its last view goes
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate;
    CPtrList m_viewList;
    BOOL m_bModified;

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()
};

// The application's templates and the documents they made.
class CDocManager : public CObject {
public:
    CDocManager();
    ~CDocManager() override;

    // The manager owns the template from now on.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetOpenDocumentCount();

    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // An open document of that path is returned as it is.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual void OnFileNew();
    virtual void OnFileOpen();

protected:
    CPtrList m_templateList;
};
