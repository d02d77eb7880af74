// CLayoutCtrl: one language of the shown concept in the concept editor. A
// header with the language name, the main term and four buttons; below
// it, when the details are shown, the term's field values, the synonyms
// with Add Synonym and the related items with Add and Delete.
#pragma once

#include <functional>
#include <memory>

#include "afxui/dialog.h"
#include "tbfieldsctrl.h"
#include "termbase/ui/ueditctrl.h"
#include "termbase/ui/ustaticctrl.h"

class CButton;
class CToolTipCtrl;
class CStyleFont;
class CLayoutCtrl;
class CLayoutLanguage;
class CTermBaseView;

class CLayoutHeaderCtrl;

// The block's term: Enter, or Down on its last line, goes to the first
// field (or the next block), Up on its first line to the previous block,
// and a change of the text's height regrows the header.
class CTermEditCtrl : public CUEditCtrl {
public:
    CLayoutHeaderCtrl* m_pHeader = nullptr;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void ReportHeight(int before);
};

// The block's header: language name, term edit and the block's buttons.
class CLayoutHeaderCtrl : public CDialog {
public:
    CLayoutHeaderCtrl();
    ~CLayoutHeaderCtrl() override;
    BOOL Create(CLayoutCtrl* pBlock);
    void SetData();
    // Lays the header out for width w; its height.
    int GetHeight(int w);
    void FocusDown();
    void FocusUp();
    void OnEditHeightChanged(int editHeight);

    CTermEditCtrl m_Term;
    CUStaticCtrl m_Language;
    std::unique_ptr<CToolTipCtrl> m_pTips;
    std::unique_ptr<CStyleFont> m_pNameStyle;
    int m_nTemplateHeight = 0;
    int m_nTemplateWidth = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnInformation();
    afx_msg void OnHideShow();
    afx_msg void OnDelete();
    afx_msg void OnProperties();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CLayoutCtrl* m_pBlock = nullptr;
};

// The synonyms or the related items: a label, buttons and a link text.
class CLayoutLinkPart : public CDialog {
public:
    CLayoutLinkPart();
    ~CLayoutLinkPart() override;
    BOOL Create(UINT nIDTemplate, CLayoutCtrl* pBlock, UINT nLabel, UINT nLinks, UINT nLabelText);
    void SetData(std::function<void(const CUString&)> onLink);
    int GetHeight(int w);
    void FitToText();

    CUStaticCtrl m_Label;
    CUStaticCtrl m_Links;
    std::unique_ptr<CToolTipCtrl> m_pTips;
    std::unique_ptr<CStyleFont> m_pLabelStyle;
    int m_nTemplateHeight = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

protected:
    // The part's tips: the part itself and its buttons.
    virtual void AddTips() {}
    virtual void ShowIcons() {}

    CLayoutCtrl* m_pBlock = nullptr;
    UINT m_nLabel = 0;
    UINT m_nLinks = 0;
    UINT m_nLabelText = 0;
};

class CLayoutSynonymCtrl : public CLayoutLinkPart {
public:
    void AddTips() override;
    void ShowIcons() override;
    afx_msg void OnAddSynonym();
    DECLARE_MESSAGE_MAP()
};

class CLayoutRelCtrl : public CLayoutLinkPart {
public:
    void AddTips() override;
    void ShowIcons() override;
    afx_msg void OnAddRelated();
    afx_msg void OnDeleteRelated();
    DECLARE_MESSAGE_MAP()
};

class CLayoutCtrl : public CDialog {
public:
    CLayoutCtrl();
    ~CLayoutCtrl() override;

    BOOL Create(CWnd* pParent);
    void SetData(CLayoutLanguage* pLanguage, CTermBaseView* pView);
    void RefreshContent(BOOL relayout);
    int RecalcHeight(int width, BOOL relayout);
    // Restacks the parts at their heights; part null only asks the view.
    void PositionChildren(CWnd* pPart, BOOL relayout);
    void StoreEdits();
    void FocusTerm();
    BOOL FocusNextBlock();
    BOOL FocusPreviousBlock();
    void ClearSelections();
    // Programmatic click into the last field (or the term without fields).
    void FocusLastField();

    // The block commands, also reached through the view's menu.
    void AddSynonym();
    void AddRelated();
    void DeleteRelated();
    void DeleteTerm();
    void ToggleDetails();
    void ShowInformation();
    void EditLayout();

    CLayoutLanguage* Language() const { return m_pLanguage; }
    CTermBaseView* View() const { return m_pView; }
    CUEditCtrl& TermEdit() { return m_Header.m_Term; }
    CFieldsContainerCtrl& Fields() { return m_Fields; }
    CLayoutHeaderCtrl& Header() { return m_Header; }
    CLayoutSynonymCtrl& Synonyms() { return m_Synonyms; }
    CLayoutRelCtrl& Related() { return m_Related; }
    BOOL DetailsShown() const { return m_bDetails; }
    void SetDetails(BOOL shown) { m_bDetails = shown; }
    int Height() const { return m_nHeight; }

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    int Stack(int width, bool measure);

    CLayoutLanguage* m_pLanguage = nullptr;
    CTermBaseView* m_pView = nullptr;
    CLayoutHeaderCtrl m_Header;
    CLayoutSynonymCtrl m_Synonyms;
    CLayoutRelCtrl m_Related;
    CFieldsContainerCtrl m_Fields;
    int m_nHeight = 0;
    BOOL m_bDetails = TRUE;
};
