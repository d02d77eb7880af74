// CSrcDiffDlgBar: the "TM Difference View" bar. Two comparison panes one
// above the other show the looked-up segment's source and the selected
// memory hit's source with the words that differ marked. The frame makes
// it once, floats it on first show, and the bar keeps its float position
// and sizes in the setting ViewSrcDifference.
#pragma once

#include "views/splitdlgbar.h"

#include <memory>

struct CCreateContext;
class CSplitterWnd;

class CSrcDiffDlgBar : public CSplitDlgBar {
    DECLARE_DYNAMIC(CSrcDiffDlgBar)
public:
    CSrcDiffDlgBar();
    ~CSrcDiffDlgBar() override;

    // The bar from template nIDTemplate with bar id nID, its panes on the
    // document of pContext.
    BOOL Create(CFrameWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize,
                CCreateContext* pContext);


    // The six numbers of the setting, or the defaults (all six together)
    // when it does not hold six numbers; a float position off the screen
    // is pulled back.
    void LoadPlacement() override;
    void SavePlacement() override;

    CWnd* GetPane(int row) const;
    CSplitterWnd* GetSplitter() const { return m_pSplitter.get(); }

protected:
    CSplitterWnd* Splitter() const override { return m_pSplitter.get(); }
    // The first pane keeps its height while the second has as much room.
    void SplitPanes(const CRect& inner) override;

    std::unique_ptr<CSplitterWnd> m_pSplitter;
};
