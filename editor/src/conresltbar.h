// CConResltDlgBar: the "Concordance Search" bar. Its two panes side by
// side show the hits of the last concordance search, the source language
// on the left and the translation language on the right; the caption
// counts the hits. The frame makes it once, hidden, floats it where it
// last floated on its first show, and the bar keeps its float position
// and its two sizes in six settings.
#pragma once

#include <memory>

#include "views/splitdlgbar.h"

struct CCreateContext;
class CRatioSplitterWnd;
class CConPaneView;

class CConResltDlgBar : public CSplitDlgBar {
    DECLARE_DYNAMIC(CConResltDlgBar)
public:
    CConResltDlgBar();
    ~CConResltDlgBar() override;

    // The bar from template nIDTemplate with bar id nID, its panes on the
    // document of pContext.
    BOOL Create(CFrameWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize,
                CCreateContext* pContext);
    // "Concordance Search (n hits)", on the floating frame too.
    void SetHitCount(int n);


    // The six settings, each with its default; a float position off the
    // screen is pulled back.
    void LoadPlacement() override;
    void SavePlacement() override;

    // Column 0 the source pane, column 1 the translation pane.
    CConPaneView* GetPane(int column) const;

protected:
    CSplitterWnd* Splitter() const override;
    // A bar too narrow for the first pane's width shares it between both.
    void SplitPanes(const CRect& inner) override;

    std::unique_ptr<CRatioSplitterWnd> m_pSplitter;
};
