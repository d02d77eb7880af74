// Data transfer between windows: a data source offering global memory
// blocks under clipboard formats, put on the clipboard or dragged with the
// mouse; the data object a drop target reads; the drop target that hands
// the drags passing over a window to its view.
#pragma once

#include "afxui/docview.h"

#include <map>

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

typedef WORD CLIPFORMAT;

// Key state of a drag (the button and modifier bits of mouse messages).
#ifndef MK_ALT
#define MK_ALT 0x20
#endif

class COleDataSource;

class COleDataSource : public CCmdTarget {
public:
    COleDataSource();
    ~COleDataSource() override;

    // The source owns the block from here on (GlobalAlloc'd).
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    void Empty();
    BOOL HasFormat(CLIPFORMAT cfFormat) const;
    // A copy of the block of a format, for the caller to free; NULL when absent.
    HGLOBAL CopyGlobalData(CLIPFORMAT cfFormat) const;
    // Every cached format in ascending order.
    int GetFormats(CLIPFORMAT* pFormats, int nMax) const;

    // Puts the formats on the clipboard; the source stays the caller's.
    void SetClipboard();
    // Runs the drag loop until the button goes up (drop) or Escape (none).
    // A button released before the mouse left the start area: no drag,
    // DROPEFFECT_NONE. Leaving this program's windows hands the drag to
    // the desktop, so that other programs can take the data.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = NULL);

private:
    std::map<CLIPFORMAT, HGLOBAL> m_blocks;
};

// What a drop target sees of the dragged data: a source of this program,
// the clipboard, or the data another program drags over the window (plain
// text offered as CF_UNICODETEXT and CF_TEXT).
class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();

    void Attach(COleDataSource* pSource) { m_pSource = pSource; }
    // Reads the clipboard instead of a source.
    BOOL AttachClipboard();
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT cfFormat);
    // A block for the caller to free.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat);

private:
    friend struct DisplayDragAccess;
    COleDataSource* m_pSource;
    bool m_bClipboard;
    const void* m_pDisplayData; // the display's data of a drag from elsewhere
};

// Registers a window as a place to drop: the drags over it, of this
// program or of others, reach its view (CView::OnDragEnter, OnDragOver,
// OnDragLeave, OnDrop).
class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget();
    ~COleDropTarget() override;

    BOOL Register(CWnd* pWnd);
    void Revoke();
    CWnd* GetWnd() const { return m_pWnd; }

    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

    // The registered target of a window or of its nearest registered parent.
    static COleDropTarget* FromWindow(HWND hWnd);

private:
    CWnd* m_pWnd;
};
