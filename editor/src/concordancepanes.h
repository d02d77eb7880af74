// CConSrcView and CConTranView: the two read-only panes of the concordance
// results bar, the source language's hits on the left and the translation
// language's on the right. Each hit is one segment numbered by its rank;
// the pane of the searched language shows the hit's score in its number
// column and the matched words marked.
#pragma once

#include "views/resultpanes.h"

class CSubstDoc;

// View-type bits of the two panes (update hints name them).
enum : long { VIEW_CONCORDANCE_SOURCE = 256, VIEW_CONCORDANCE_TRAN = 512 };

class CConPaneView : public CHitPaneView {
    DECLARE_DYNAMIC(CConPaneView)
public:
    // Which language the last search looked in: 0 the source, 1 the
    // translation.
    enum { SEARCHED_SOURCE = 0, SEARCHED_TRANSLATION = 1 };

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    int GetNumSegments() override { return m_nNumSegs; }
    LOGFONTA& GetLogFont() override;
    DWORD GetCodePage() override;
    CString GetLC() override;
    int GetSegNumColour(int nSeg, DWORD* pColour, double* pScore, int n) override;
    // Locked text has no colour of its own in a result.
    void SetTextLockColour(CDC*, long) override {}

    // Whether this pane shows the language that was searched.
    BOOL ShowsSearchedLanguage() const;

    int m_nSearchSide = SEARCHED_SOURCE;
    int m_nNumSegs = 0;

protected:
    CConPaneView() = default;
    // The side of the document the pane shows: TRUE the source.
    virtual BOOL IsSourceSide() const = 0;
    CSubstDoc* GetEditorDoc();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CConSrcView : public CConPaneView {
    DECLARE_DYNCREATE(CConSrcView)
public:
    CUndoSegList& GetSegList() override;
    long GetViewType() override { return VIEW_CONCORDANCE_SOURCE; }

protected:
    BOOL IsSourceSide() const override { return TRUE; }
};

class CConTranView : public CConPaneView {
    DECLARE_DYNCREATE(CConTranView)
public:
    CUndoSegList& GetSegList() override;
    long GetViewType() override { return VIEW_CONCORDANCE_TRAN; }

protected:
    BOOL IsSourceSide() const override { return FALSE; }
};
