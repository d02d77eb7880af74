// A list box of wide strings, each in the code page of its own language:
// terms of several languages side by side. The list keeps each item's text
// as multibyte text in the item's code page, remembers that code page and
// character set in a record of its own per item, and draws the text back
// in UTF-16 through the script shaper. Items may carry check boxes.
#pragma once

#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "textcore/ustring.h"

#include <memory>
#include <unordered_map>

// WM_COMMAND code sent to the parent when a click or the space bar changes
// an item's check.
#define CLBN_CHKCHANGE 40

class CUnicodeListBox : public CListBox {
    DECLARE_DYNAMIC(CUnicodeListBox)
public:
    CUnicodeListBox();
    ~CUnicodeListBox() override;

    using CListBox::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The item's index, or LB_ERR.
    int AddString(const CUString& text, int codePage, int charSet);
    int InsertString(int index, const CUString& text, int codePage, int charSet);

    int GetCheck(int index);
    void SetCheck(int index, int check);
    BOOL IsEnabled(int index);
    void Enable(int index, BOOL enabled = TRUE);
    void SetCheckStyle(int style);
    virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

    // The size of one check-box image.
    static SIZE CheckImageSize();

    void SetDefaultCodePage(int codePage) { m_DefaultCodePage = codePage; }
    void SetItemFont(const LOGFONTA& font) { m_Font = font; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // Dialogs that offer multiple choice switch the check boxes on before
    // they fill the list.
    BOOL m_bCheckBoxes = FALSE;

    // One item's own data, kept as the list box item's data.
    struct ItemRecord {
        BOOL enabled = TRUE;
        int check = 0; // 0 unchecked, 1 checked, 2 indeterminate
        DWORD_PTR userData = 0;
        int codePage = 0;
        int charSet = 0;
    };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // The item's record read past the interception (nullptr when it has
    // none); FALSE for an invalid index.
    BOOL RecordAt(int index, ItemRecord*& record);
    ItemRecord* NewRecord(int codePage, int charSet);
    void FreeRecord(ItemRecord* record);
    BOOL StoreRecord(int index, ItemRecord* record);
    BOOL HasStyles(DWORD styles) const { return (GetStyle() & styles) == styles; }
    int FontCharSet() const { return m_Font.lfCharSet; }

    LRESULT OnAddString(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnFindString(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateItemHeight();
    int MinimumItemHeight();
    int MeasureTextHeight();

    void DrawCheck(LPDRAWITEMSTRUCT item);
    // FALSE when the shaper could not take the text.
    BOOL DrawText(LPDRAWITEMSTRUCT item);
    void InvalidateCheck(int index);
    // The item under a point and whether the point is in its check area.
    int CheckItemFromPoint(CPoint point, BOOL& inCheck);
    int NextCheck(int check) const;
    void ApplyCheckToSelection(int check);
    void NotifyCheckChange();

    int m_TextHeight = 0;
    int m_CheckStyle = 0;
    int m_DefaultCodePage = 0;
    LOGFONTA m_Font{};
    std::unordered_map<ItemRecord*, std::unique_ptr<ItemRecord>> m_Records;
};
