// CTermBaseView: the concept being edited, one block per language the
// current user displays, and the state of the open termbase.
#pragma once

#include <memory>
#include <vector>

#include "afxui/wnd.h"
#include "termbase/tbnavigation.h"

class CTermBaseSession;

// One language of the shown concept: its header and its main term.
struct CLanguageBlock {
    long m_nLCID = 0;
    long m_nConceptID = -1;
    long m_nLangIndex = -1;
    std::unique_ptr<CWnd> m_pHeader;
    std::unique_ptr<CWnd> m_pTerm;
};

class CTermBaseView : public CWnd {
public:
    CTermBaseView();
    ~CTermBaseView() override;

    BOOL OpenTermBase(LPCSTR lpszPath);
    void CloseTermBase();
    // Open without a file dialog, then load filters, languages and the first concept.
    BOOL OpenFromCommandLine(LPCSTR lpszPath);
    void LoadLanguages();
    void RefreshConcepts();
    void StackPanes();

    long CurrentConcept() const { return m_NavSet.m_nCurrentConcept; }
    int BlockCount() const { return static_cast<int>(m_Blocks.size()); }
    const CLanguageBlock& Block(int i) const { return *m_Blocks[static_cast<size_t>(i)]; }
    CString BlockTermText(int i) const;

    BOOL m_bNewConcept;
    // The termbase this view opens into; the application's.
    CTermBaseSession* m_pSession;

    afx_msg void OnFileOpen();
    afx_msg void OnFileClose();
    afx_msg void OnFirstConcept();
    afx_msg void OnPrevConcept();
    afx_msg void OnNextConcept();
    afx_msg void OnLastConcept();
    afx_msg void OnUpdateFirstPrev(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextLast(CCmdUI* pCmdUI);
    afx_msg void OnSize(UINT nType, int cx, int cy);

protected:
    void AddLanguageBlock(long lcid);
    void DeleteBlocks();
    void MoveConcept(int nType);
    void LoadConcept(long conceptID);
    void FillNavigationView(CNavigationView& view) const;

    std::vector<std::unique_ptr<CLanguageBlock>> m_Blocks;
    CNavigationSet m_NavSet;

    DECLARE_MESSAGE_MAP()
};
