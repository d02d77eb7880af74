// Data sources, data objects and drop targets. A drag runs a loop of its
// own over the display's events: the mouse and the keys go to the drag
// while it lasts (timers and painting go on), and the window under the
// mouse that registered a drop target hears of the drag.
#include "afxui/afxole.h"

#include "display.h"
#include "input_bridge.h"

#include "afxui/wininput.h"
#include "win/system.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstring>

namespace {

std::map<HWND, COleDropTarget*>& Targets()
{
    static std::map<HWND, COleDropTarget*> targets;
    return targets;
}

HGLOBAL CopyBlock(HGLOBAL hSource)
{
    if (hSource == NULL)
        return NULL;
    const SIZE_T size = GlobalSize(hSource);
    HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (hCopy == NULL)
        return NULL;
    void* to = GlobalLock(hCopy);
    const void* from = GlobalLock(hSource);
    if (to != NULL && from != NULL && size > 0)
        std::memcpy(to, from, size);
    GlobalUnlock(hSource);
    GlobalUnlock(hCopy);
    return hCopy;
}

// The drag in progress: takes the display's mouse and key events until the
// drop or the cancel.
class DragLoop : public QObject {
public:
    DragLoop(COleDataSource* pSource, DWORD dwEffects, const CRect& startArea)
        : m_dwEffects(dwEffects), m_startArea(startArea)
    {
        m_data.Attach(pSource);
    }

    DROPEFFECT Run()
    {
        // A button already up: the press that would start the drag is over.
        if (!(GetKeyState(VK_LBUTTON) & 0x8000) && !(GetKeyState(VK_RBUTTON) & 0x8000))
            return DROPEFFECT_NONE;
        qApp->installEventFilter(this);
        m_loop.exec();
        qApp->removeEventFilter(this);
        return m_result;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->globalPosition().toPoint();
            m_keys = KeyState(mouse->buttons(), mouse->modifiers());
            if (!m_started && m_startArea.PtInRect(CPoint(at.x(), at.y())))
                return true;
            m_started = true;
            Over(at);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
                return true;
            m_keys = KeyState(mouse->buttons(), mouse->modifiers());
            if (m_started) {
                Over(mouse->globalPosition().toPoint());
                Drop(mouse->globalPosition().toPoint());
            }
            m_loop.quit();
            // The windows still see the button go up, so that the state of
            // the buttons stays true.
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                Leave();
                m_result = DROPEFFECT_NONE;
                m_loop.quit();
            }
            return true;
        default:
            return false;
        }
    }

private:
    static DWORD KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        DWORD keys = 0;
        if (buttons & Qt::LeftButton)
            keys |= MK_LBUTTON;
        if (buttons & Qt::RightButton)
            keys |= MK_RBUTTON;
        if (modifiers & Qt::ShiftModifier)
            keys |= MK_SHIFT;
        if (modifiers & Qt::ControlModifier)
            keys |= MK_CONTROL;
        if (modifiers & Qt::AltModifier)
            keys |= MK_ALT;
        return keys;
    }

    CPoint ClientPoint(HWND hWnd, const QPoint& at)
    {
        POINT pt{at.x(), at.y()};
        ScreenToClient(hWnd, &pt);
        return CPoint(pt.x, pt.y);
    }

    void Leave()
    {
        if (m_pTarget != NULL && IsWindow(m_hTarget))
            m_pTarget->OnDragLeave(m_pTarget->GetWnd());
        m_pTarget = NULL;
        m_hTarget = NULL;
        m_effect = DROPEFFECT_NONE;
    }

    void Over(const QPoint& at)
    {
        COleDropTarget* pTarget = COleDropTarget::FromWindow(WindowFromPoint(POINT{at.x(), at.y()}));
        if (pTarget != m_pTarget) {
            Leave();
            if (pTarget == NULL)
                return;
            m_pTarget = pTarget;
            m_hTarget = pTarget->GetWnd()->GetSafeHwnd();
            m_effect = pTarget->OnDragEnter(pTarget->GetWnd(), &m_data, m_keys, ClientPoint(m_hTarget, at));
        } else if (pTarget != NULL) {
            m_effect = pTarget->OnDragOver(pTarget->GetWnd(), &m_data, m_keys, ClientPoint(m_hTarget, at));
        }
        m_effect &= m_dwEffects | DROPEFFECT_SCROLL;
    }

    void Drop(const QPoint& at)
    {
        const DROPEFFECT effect = m_effect & ~DROPEFFECT_SCROLL;
        if (m_pTarget == NULL || !IsWindow(m_hTarget))
            return;
        if (effect == DROPEFFECT_NONE) {
            Leave();
            return;
        }
        COleDropTarget* pTarget = m_pTarget;
        m_pTarget = NULL;
        if (pTarget->OnDrop(pTarget->GetWnd(), &m_data, effect, ClientPoint(m_hTarget, at)))
            m_result = effect;
    }

    COleDataObject m_data;
    DWORD m_dwEffects;
    CRect m_startArea;
    bool m_started = false;
    DWORD m_keys = MK_LBUTTON;
    COleDropTarget* m_pTarget = NULL;
    HWND m_hTarget = NULL;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
    DROPEFFECT m_result = DROPEFFECT_NONE;
    QEventLoop m_loop;
};

} // namespace

// --- COleDataSource ---

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource()
{
    Empty();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    if (hGlobal == NULL)
        return;
    auto found = m_blocks.find(cfFormat);
    if (found != m_blocks.end() && found->second != hGlobal)
        GlobalFree(found->second);
    m_blocks[cfFormat] = hGlobal;
}

void COleDataSource::Empty()
{
    for (auto& [format, hGlobal] : m_blocks)
        GlobalFree(hGlobal);
    m_blocks.clear();
}

BOOL COleDataSource::HasFormat(CLIPFORMAT cfFormat) const
{
    return m_blocks.count(cfFormat) != 0;
}

HGLOBAL COleDataSource::CopyGlobalData(CLIPFORMAT cfFormat) const
{
    auto found = m_blocks.find(cfFormat);
    return found != m_blocks.end() ? CopyBlock(found->second) : NULL;
}

int COleDataSource::GetFormats(CLIPFORMAT* pFormats, int nMax) const
{
    int n = 0;
    for (const auto& entry : m_blocks) {
        if (n < nMax && pFormats != NULL)
            pFormats[n] = entry.first;
        n++;
    }
    return n;
}

void COleDataSource::SetClipboard()
{
    if (!OpenClipboard(NULL))
        return;
    EmptyClipboard();
    for (const auto& [format, hGlobal] : m_blocks)
        SetClipboardData(format, CopyBlock(hGlobal));
    CloseClipboard();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag)
{
    afxui::EnsureDisplay();
    CRect start;
    if (lpRectStartDrag != NULL) {
        start = *lpRectStartDrag;
    } else {
        const POINT at = afxui::LastMessagePos();
        const int d = QApplication::startDragDistance();
        start.SetRect(at.x - d, at.y - d, at.x + d + 1, at.y + d + 1);
    }
    DragLoop loop(this, dwEffects, start);
    return loop.Run();
}

// --- COleDataObject ---

COleDataObject::COleDataObject() : m_pSource(NULL), m_bClipboard(false) {}

COleDataObject::~COleDataObject() = default;

BOOL COleDataObject::AttachClipboard()
{
    m_pSource = NULL;
    m_bClipboard = true;
    return TRUE;
}

void COleDataObject::Release()
{
    m_pSource = NULL;
    m_bClipboard = false;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat)
{
    if (m_pSource != NULL)
        return m_pSource->HasFormat(cfFormat);
    return m_bClipboard && IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat)
{
    if (m_pSource != NULL)
        return m_pSource->CopyGlobalData(cfFormat);
    if (!m_bClipboard || !OpenClipboard(NULL))
        return NULL;
    HGLOBAL hCopy = CopyBlock(GetClipboardData(cfFormat));
    CloseClipboard();
    return hCopy;
}

// --- COleDropTarget ---

COleDropTarget::COleDropTarget() : m_pWnd(NULL) {}

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL)
        return FALSE;
    Revoke();
    m_pWnd = pWnd;
    Targets()[pWnd->GetSafeHwnd()] = this;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    for (auto it = Targets().begin(); it != Targets().end();)
        it = it->second == this ? Targets().erase(it) : std::next(it);
    m_pWnd = NULL;
}

COleDropTarget* COleDropTarget::FromWindow(HWND hWnd)
{
    for (; hWnd != NULL && IsWindow(hWnd); hWnd = GetParent(hWnd)) {
        auto found = Targets().find(hWnd);
        if (found != Targets().end())
            return found->second;
    }
    return NULL;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    auto* pView = dynamic_cast<CView*>(pWnd);
    return pView != NULL ? pView->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    auto* pView = dynamic_cast<CView*>(pWnd);
    return pView != NULL ? pView->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (auto* pView = dynamic_cast<CView*>(pWnd))
        pView->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    auto* pView = dynamic_cast<CView*>(pWnd);
    return pView != NULL && pView->OnDrop(pDataObject, dropEffect, point);
}

// --- the view's side: a plain view accepts nothing ---

DROPEFFECT CView::OnDragEnter(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT CView::OnDragOver(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void CView::OnDragLeave() {}

BOOL CView::OnDrop(COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}
