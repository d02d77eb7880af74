// CSplashWnd: a top-most window that shows a bitmap resource centred on
// the screen for a while and closes at once on a key or a mouse button.
// It deletes itself when it closes, so it is made with new.
#pragma once

#include "afxui/afxwin.h"

class CSplashWnd : public CWnd {
public:
    CSplashWnd(UINT nIDBitmap, UINT nDisplayMs, BOOL bRestorePalette);
    ~CSplashWnd() override;

    // Loads the bitmap and shows the window; FALSE (nothing shown) when
    // the bitmap cannot be loaded.
    BOOL Create();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The colours a palette is made of for a bitmap resource: its own
    // colour table (at most 256 colours), else a spread of the whole range.
    static BOOL GetBitmapAndPalette(UINT nIDResource, CBitmap& bitmap, CPalette& palette);

protected:
    // Hides and destroys both windows and deletes the object.
    void Close();

    BOOL m_bRestorePalette;
    UINT m_nIDBitmap;
    UINT m_nDisplayMs;
    UINT m_nTimer = 0;
    CBitmap m_bitmap;
    CPalette m_palette;
    CWnd m_wndInvisible;

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT nIDEvent);
    DECLARE_MESSAGE_MAP()
};
