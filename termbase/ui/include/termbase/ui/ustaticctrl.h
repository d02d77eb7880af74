// A read-only control showing one tagged text through its own renderer: any
// script, markup, and links that show the link cursor and call back when
// clicked. It sizes itself to its text.
#pragma once

#include "afxui/afxwin.h"
#include "termbase/ui/uniscribetext.h"

#include <functional>
#include <memory>

class CUStaticCtrl : public CWnd {
public:
    // Called with the link target of a clicked link run.
    using LinkHandler = std::function<void(const CUString& target)>;

    CUStaticCtrl();
    ~CUStaticCtrl() override;

    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id);

    // Loads and lays out the text, resizes the window to it and asks the
    // notify target to fit around it.
    void SetText(const CUString& tagged, long lcid);
    void SetCodePage(int codePage, int charSet) { m_Text->SetCodePage(codePage, charSet); }
    int LayoutToWidth(int width);
    // fitToText runs after every SetText.
    void SetNotifyTarget(CWnd* pTarget, std::function<void()> fitToText);
    void SetLinkCallback(LinkHandler handler) { m_LinkHandler = std::move(handler); }
    CUString GetPlainText(long lcid) const { return m_Text->GetPlainText(lcid); }
    CUniscribeText* GetRenderer() const { return m_Text.get(); }
    // What the pointer shows over a client point.
    CUniscribeText::Cursor CursorAt(CPoint point) const { return m_Text->UpdateCursor(point.x, point.y); }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CUniscribeText> m_Text;
    CWnd* m_pNotify = nullptr;
    std::function<void()> m_FitToText;
    LinkHandler m_LinkHandler;
};
