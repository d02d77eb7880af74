// CMainFrame: the editor's only frame. The document panes (source and
// translation, in a CSplitView) fill the upper part, the memory or
// glossary pane the lower third or the right; both splitters turn between
// stacked and side by side, and the choice outlives the program.
#pragma once

#include "afxui/ctrlbar.h"
#include "conresltbar.h"
#include "ratiosplitter.h"
#include "views/extframe.h"
#include "views/srcdiffbar.h"

class CSplitView;

class CMainFrame : public CExtFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // Operations the document asks of the frame.
    void SetGlossaryMode(int bOn);
    void EnableFrameUI(int bEnable);
    // Inserts (bShow) or removes the WorkFlow menu; 0 when it could not be made.
    int SetWorkFlowMenu(int bShow);
    // Makes the translation pane (bTranslation) or the source pane active.
    void ActivateDocumentPane(BOOL bTranslation);
    // Floats the source-difference bar the first time, shows it later.
    void ShowSrcDiffBar();
    // Floats the concordance bar the first time, shows it later.
    void ShowConcordanceBar();

    CSplitView* GetSplitView() const;
    CView* GetLowerPane() const;

    CRatioSplitterWnd m_wndSplitter;
    int m_bTMPaneVert = 0;
    int m_bGlossaryMode = 0;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CSrcDiffDlgBar m_wndSrcDiffBar;
    BOOL m_bSrcDiffBarShown = FALSE;
    CConResltDlgBar m_wndConResltBar;
    BOOL m_bConBarShown = FALSE;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL LoadTMBitmap() override;
    BOOL LoadTMButtons() override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Puts the memory or glossary pane at its place.
    void PlaceLowerPane(const CRect& client);
    BOOL CreateSrcDiffBar(CCreateContext* pContext);
    BOOL CreateConcordanceBar(CCreateContext* pContext);
    // Offers a command to a focused concordance pane while the bar shows.
    BOOL RouteToConcordancePane(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // Runs a command's handler; an error it raises is reported, never
    // allowed to end the program.
    BOOL RouteGuarded(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A document's title is shown with the program's name after it.
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTMWindowHorz();
    afx_msg void OnTMWindowVert();
    afx_msg void OnDocWindowsHorz();
    afx_msg void OnDocWindowsVert();
    afx_msg void OnUpdateTMWindowHorz(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTMWindowVert(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDocWindowsHorz(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDocWindowsVert(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRecentFiles(CCmdUI* pCmdUI);
    afx_msg void OnOpenRecentFile(UINT nID);
    // A document dropped from the file manager is opened (the first of several).
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnAppExit();
    afx_msg void OnFilePrintSetup();
    // Help > Help Topics, F1, Shift+F1: the program's help page.
    afx_msg void OnHelpCommand();
    // View > Split: both splitters' bars back at their first-start places.
    afx_msg void OnWindowSplit();
    // F6 and Shift+F6: the next or previous of the source, translation and
    // lower panes becomes the active one.
    afx_msg void OnNextPane(UINT nID);
    // Opens a document in the frame's one document object.
    CDocument* OpenDocumentFile(const char* pszPath);
    afx_msg void OnViewSrcDiff();
    DECLARE_MESSAGE_MAP()
};
