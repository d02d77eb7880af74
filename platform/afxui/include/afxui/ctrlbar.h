// Control bars of frames: toolbars, status bars and dialog bars, docked
// along the frame's edges or floating in a small window of their own. Each
// bar takes the states of its items from the update handlers along the
// frame's command route whenever the program is idle.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "afxui/afxgdi.h"
#include "afxui/wnd.h"

#include <vector>

class CFrameWnd;
class CDockContext;

// Bar styles.
#define CBRS_FLOATING 0x0001L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_NOALIGN 0x00000000L

// What the frame asks of a bar's dynamic layout (CalcDynamicLayout).
#define LM_STRETCH 0x01  // the full length of the edge
#define LM_HORZ 0x02     // horizontal, else vertical
#define LM_MRUWIDTH 0x04 // the size it floated with last
#define LM_HORZDOCK 0x08 // docked (or docking) at the top or bottom
#define LM_VERTDOCK 0x10 // docked (or docking) at the left or right
#define LM_LENGTHY 0x20  // nLength is the height, else the width
#define LM_COMMIT 0x40   // the size is taken

// Toolbar control styles and button styles.
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_FLAT 0x0800
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_CHECKED 0x0100
#define TBBS_PRESSED 0x0200
#define TBBS_DISABLED 0x0400

// Status bar pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // The size the bar takes along an edge: the full length when bStretch.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size asked for while docked, docking or floating (LM_* flags);
    // nLength is a length the user gave (-1: none). By default the fixed one.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    // The edges the bar may be docked at (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    BOOL IsVisible() const;
    CFrameWnd* GetDockingFrame() const;

    DWORD m_dwDockStyle;
    CFrameWnd* m_pDockSite; // the frame the bar belongs to
    BOOL m_bAutoDelete;
    CDockContext* m_pDockContext; // the user's docking and floating; null: the bar stays where it is put

protected:
    // Creates the bar's window in pParentWnd and joins the frame's bars.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, LPCSTR lpszWindowName = NULL);
    // The bar joins the bars of its parent frame, which owns its commands.
    void JoinDockSite(CWnd* pParentWnd);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
    // Paints the bar's background and its borders; returns the inner rectangle.
    CRect DrawBackground(CDC* pDC);
    // The bar's styles changed (docked at another side, floated): its
    // layout may change with them.
    virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);

    DWORD m_dwStyle;
    int m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder;

    // Horizontal when docked at the top or bottom, or floating.
    BOOL IsHorizontal() const;

    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // A docked bar is dragged by its gripper (or its background) and
    // floats or docks by a double-click.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);

    DECLARE_MESSAGE_MAP()
};

// A row of buttons showing the images of one bitmap strip; separators are
// gaps that a program may widen to hold a window (a combo box, say).
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE800);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = 0xE800);

    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // One button per id, 0 (ID_SEPARATOR) a separator; images in order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return (int)m_buttons.size(); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // For a separator iImage is its width.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Floating with CBRS_SIZE_DYNAMIC, the buttons wrap into rows: nLength
    // is the width the rows may take, or with LM_LENGTHY the height (the
    // narrowest rows that fit in it); LM_MRUWIDTH the width it floated
    // with last, which LM_COMMIT sets. Docked, the fixed layout.
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Button {
        UINT nID;
        UINT nStyle;
        int iImage; // the separator's width for separators
    };
    std::vector<Button> m_buttons;
    // The width the floating rows last took (LM_MRUWIDTH); at first one row.
    int m_nMRUWidth;
    // The places of the items the bar's windows (a combo box on a
    // separator of its id) were last put at; empty: where the program
    // put them, after it set the buttons.
    std::vector<CRect> m_rectsPlaced;
    CBitmap m_bitmap;
    CSize m_sizeButton;
    CSize m_sizeImage;
    DWORD m_dwCtrlStyle;
    int m_nPressed; // the button under a pressed mouse, -1: none
    int m_nFlyBy;   // the button whose prompt the status bar shows (CBRS_FLYBY), -1: none

    int HitTest(CPoint point) const;
    // The items laid out along the bar, in rows no wider than nWidth (the
    // bar's width) when it runs across; returns the bar's size.
    CSize LayoutItems(int nWidth, std::vector<CRect>& rects) const;
    // The narrowest rows no higher than nHeight; one row when none is.
    CSize NarrowestWithin(int nHeight) const;
    // A window on a separator of its id moves with its place.
    void PlaceSlotWindows();
    void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

// Panes of text along the bottom of a frame: pane 0 the frame's messages,
// the others indicators named by string resources of their ids.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = 0xE801);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return (int)m_panes.size(); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxText;
        CString strText;
    };
    std::vector<Pane> m_panes;
    CFont m_font;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};

// A bar made from a dialog template; its controls' commands and
// notifications go to the frame.
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault; // the template's size
};
