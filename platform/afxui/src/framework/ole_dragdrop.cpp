// Data sources, data objects and drop targets. A drag runs a loop of its
// own over the display's events: the mouse and the keys go to the drag
// while it lasts (timers and painting go on), and the window under the
// mouse that registered a drop target hears of the drag.
#include "afxui/afxole.h"

#include "display.h"
#include "input_bridge.h"

#include "afxui/qt.h"
#include "afxui/wininput.h"
#include "win/codepage.h"
#include "win/system.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <cstring>
#include <string>

namespace {

// The static inside the function is built at first use, so targets registered during static
// initialisation find it ready. The pointers are not owned; Revoke takes them out.
std::map<HWND, COleDropTarget*>& Targets()
{
    static std::map<HWND, COleDropTarget*> targets;
    return targets;
}

// The copy belongs to the caller, who frees it or gives it to the clipboard. NULL means that there
// was no source or no memory.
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

// Formats travel between programs of the suite under the clipboard's own
// names; plain text for everyone else.
QString MimeOf(CLIPFORMAT format)
{
    return QStringLiteral("application/x-k63-clipboard-%1").arg(format);
}

HGLOBAL BlockOfBytes(const QByteArray& bytes)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)bytes.size());
    if (hMem == NULL)
        return NULL;
    if (void* p = GlobalLock(hMem)) {
        std::memcpy(p, bytes.constData(), (size_t)bytes.size());
        GlobalUnlock(hMem);
        return hMem;
    }
    // A block that can't be locked is freed here, so the caller gets either a filled block to own
    // or NULL.
    GlobalFree(hMem);
    return NULL;
}

QMimeData* MimeOfSource(const COleDataSource& source)
{
    auto* mime = new QMimeData;
    CLIPFORMAT formats[64];
    // GetFormats returns how many formats there are, even beyond the 64 it had room for; without
    // the limit the loop would read past the array.
    const int n = std::min(source.GetFormats(formats, 64), 64);
    for (int i = 0; i < n; i++) {
        HGLOBAL h = source.CopyGlobalData(formats[i]);
        if (h == NULL)
            continue;
        // QByteArray copies the bytes, so the block can be freed before they are used.
        const QByteArray bytes(static_cast<const char*>(GlobalLock(h)), (qsizetype)GlobalSize(h));
        GlobalUnlock(h);
        GlobalFree(h);
        mime->setData(MimeOf(formats[i]), bytes);
        // Programs that don't know the numbered formats get plain text as well. It is cut at the
        // first null character, since the block includes the terminator and perhaps more behind
        // it.
        if (formats[i] == CF_UNICODETEXT)
            mime->setText(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                              .section(QChar(u'\0'), 0, 0));
    }
    return mime;
}

Qt::DropActions ActionsOf(DWORD effects)
{
    Qt::DropActions actions;
    if (effects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    return actions;
}

DROPEFFECT EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

// Picks one action from a mask that may hold several: move goes before copy, copy before link.
// DROPEFFECT_COPY with DROPEFFECT_MOVE becomes Qt::MoveAction, and no known bit at all becomes
// Qt::IgnoreAction.
Qt::DropAction ActionOf(DROPEFFECT effect)
{
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DWORD KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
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

// The drag in progress: takes the display's mouse and key events until the
// drop or the cancel.
class DragLoop : public QObject {
public:
    DragLoop(COleDataSource* pSource, DWORD dwEffects, const CRect& startArea)
        : m_pSource(pSource), m_dwEffects(dwEffects), m_startArea(startArea)
    {
        // Targets in this program read straight from the source through m_data, with no detour
        // over the display's formats.
        m_data.Attach(pSource);
    }

    DROPEFFECT Run()
    {
        // A button already up: the press that would start the drag is over.
        if (!(GetKeyState(VK_LBUTTON) & 0x8000) && !(GetKeyState(VK_RBUTTON) & 0x8000))
            return DROPEFFECT_NONE;
        // A filter on the application sees events before the windows do: returning true in
        // eventFilter keeps an event from them. The loop runs until a drop, Escape or HandOver
        // quits it.
        qApp->installEventFilter(this);
        m_loop.exec();
        qApp->removeEventFilter(this);
        return m_result;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Events that still arrive after the end must reach the windows, or they would be lost
        // with the drag.
        if (m_handedOver || m_done)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->globalPosition().toPoint();
            m_keys = KeyState(mouse->buttons(), mouse->modifiers());
            // Moves inside the start area are swallowed without telling any target. Once the mouse
            // has left it, m_started stays set, and coming back does not stop the drag.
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
            // A release before the mouse left the start area drops nothing, and Run returns
            // DROPEFFECT_NONE. Otherwise Over runs first, so that Drop works with the target, the
            // keys and the effect at the point of release.
            if (m_started) {
                Over(mouse->globalPosition().toPoint());
                Drop(mouse->globalPosition().toPoint());
            }
            m_done = true;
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
                // The target under the mouse hears that the drag has left before the loop ends, so
                // it can take back what it shows.
                Leave();
                m_result = DROPEFFECT_NONE;
                m_done = true;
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
        return KeyStateOf(buttons, modifiers);
    }

    // Out of this program's windows on a real desktop: the desktop's drag
    // takes over, with the data in the forms other programs read.
    void HandOver()
    {
        // The target inside this program is told goodbye first; if the mouse returns, the
        // desktop's drag reaches it again through its DropBridge.
        Leave();
        QWidget* origin = QApplication::widgetAt(m_startArea.CenterPoint().x, m_startArea.CenterPoint().y);
        if (origin == nullptr)
            origin = QApplication::activeWindow();
        // QDrag::exec runs a loop of its own that needs the mouse and key events, so this filter
        // must be gone before it. m_handedOver makes the filter let events pass from here on.
        qApp->removeEventFilter(this);
        m_handedOver = true;
        if (origin != nullptr) {
            auto* drag = new QDrag(origin);
            drag->setMimeData(MimeOfSource(*m_pSource));
            const Qt::DropActions actions = ActionsOf(m_dwEffects);
            const Qt::DropAction chosen =
                drag->exec(actions, (actions & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
            // Limited to the effects the source allowed, and DROPEFFECT_NONE if the other side
            // took nothing. When no origin window is found, the result stays as it was,
            // DROPEFFECT_NONE.
            m_result = EffectOf(chosen) & m_dwEffects;
        }
        m_loop.quit();
    }

    CPoint ClientPoint(HWND hWnd, const QPoint& at)
    {
        POINT pt{at.x(), at.y()};
        ScreenToClient(hWnd, &pt);
        return CPoint(pt.x, pt.y);
    }

    void Leave()
    {
        // The window may have been destroyed during the drag, so its handle is checked before the
        // target is called. Clearing all three members makes the next Over start with OnDragEnter
        // again.
        if (m_pTarget != NULL && IsWindow(m_hTarget))
            m_pTarget->OnDragLeave(m_pTarget->GetWnd());
        m_pTarget = NULL;
        m_hTarget = NULL;
        m_effect = DROPEFFECT_NONE;
    }

    void Over(const QPoint& at)
    {
        const HWND hUnder = WindowFromPoint(POINT{at.x(), at.y()});
        // The offscreen platform has no desktop to hand the drag to; there a point outside the
        // windows just counts as one without a target.
        if (hUnder == NULL && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            HandOver();
            return;
        }
        COleDropTarget* pTarget = COleDropTarget::FromWindow(hUnder);
        // A target gets one OnDragEnter, then OnDragOver for further moves. A change sends
        // OnDragLeave to the old one before the new one is entered. Moving between two children
        // that share a target is no change.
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
        // The target may answer only with what the source offers: copy or move against a source
        // that offers copy leaves copy. The scroll bit is let through as well, being no kind of
        // transfer.
        m_effect &= m_dwEffects | DROPEFFECT_SCROLL;
    }

    void Drop(const QPoint& at)
    {
        // Scrolling alone is no consent to a drop, so its bit goes before the effect is tested.
        const DROPEFFECT effect = m_effect & ~DROPEFFECT_SCROLL;
        if (m_pTarget == NULL || !IsWindow(m_hTarget))
            return;
        if (effect == DROPEFFECT_NONE) {
            // A target that refuses still had its OnDragEnter, so the release ends as a leave for
            // it.
            Leave();
            return;
        }
        COleDropTarget* pTarget = m_pTarget;
        // Forgotten before the call: a drop ends the target's part, and no OnDragLeave may follow
        // it. m_result is set only when the target reports success, so a failed drop returns
        // DROPEFFECT_NONE.
        m_pTarget = NULL;
        if (pTarget->OnDrop(pTarget->GetWnd(), &m_data, effect, ClientPoint(m_hTarget, at)))
            m_result = effect;
    }

    COleDataObject m_data;
    COleDataSource* m_pSource;
    bool m_handedOver = false;
    bool m_done = false; // dropped or cancelled: the rest goes to the windows
    DWORD m_dwEffects;
    CRect m_startArea;
    bool m_started = false;
    // The left button is assumed until the first mouse event tells the real state.
    DWORD m_keys = MK_LBUTTON;
    COleDropTarget* m_pTarget = NULL;
    HWND m_hTarget = NULL;
    // What the target answered for the last point, already limited; m_result below is what the
    // finished drag returns.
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

// The source takes the block over and frees it in Empty, so the caller must not free it
// afterwards. A NULL block is ignored.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    if (hGlobal == NULL)
        return;
    auto found = m_blocks.find(cfFormat);
    // A new block for a format replaces the old one, which is freed. Passing the same block again
    // must not free it, as it stays in use.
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

// Returns the full number of formats, whatever fits: with three formats and nMax 2, two are
// written and 3 is returned. A NULL pFormats just counts.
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
    // The clipboard owns the blocks it is given, so it gets copies; the source goes on owning its
    // own and frees them later.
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
        // The right and bottom of a rectangle lie outside it, hence the extra 1. With a distance
        // of 10 around (100, 100) it spans 90 to 111, and points from 90 to 110 don't start the
        // drag.
        start.SetRect(at.x - d, at.y - d, at.x + d + 1, at.y + d + 1);
    }
    DragLoop loop(this, dwEffects, start);
    return loop.Run();
}

// --- COleDataObject ---

COleDataObject::COleDataObject() : m_pSource(NULL), m_bClipboard(false), m_pDisplayData(NULL) {}

COleDataObject::~COleDataObject() = default;

BOOL COleDataObject::AttachClipboard()
{
    // The other two sources are cleared because the readers below ask them first. TRUE says
    // nothing about the contents; IsDataAvailable tells what is there.
    m_pSource = NULL;
    m_pDisplayData = NULL;
    m_bClipboard = true;
    return TRUE;
}

void COleDataObject::Release()
{
    m_pSource = NULL;
    m_pDisplayData = NULL;
    m_bClipboard = false;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat)
{
    if (m_pSource != NULL)
        return m_pSource->HasFormat(cfFormat);
    if (m_pDisplayData != NULL) {
        const auto* mime = static_cast<const QMimeData*>(m_pDisplayData);
        if (mime->hasFormat(MimeOf(cfFormat)))
            return TRUE;
        // Plain text counts for both text formats, since GetGlobalData converts it to either one.
        return (cfFormat == CF_UNICODETEXT || cfFormat == CF_TEXT) && mime->hasText();
    }
    return m_bClipboard && IsClipboardFormatAvailable(cfFormat);
}

// The block returned is a copy that the caller must free, from whichever of the three sources it
// comes. NULL means that the format isn't there or the memory ran out.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat)
{
    if (m_pSource != NULL)
        return m_pSource->CopyGlobalData(cfFormat);
    if (m_pDisplayData != NULL) {
        const auto* mime = static_cast<const QMimeData*>(m_pDisplayData);
        // The suite's own format goes first, as it carries the bytes unchanged; plain text is only
        // the fallback.
        if (mime->hasFormat(MimeOf(cfFormat)))
            return BlockOfBytes(mime->data(MimeOf(cfFormat)));
        if (!mime->hasText())
            return NULL;
        const std::u16string text = mime->text().toStdU16String();
        // One character more than the text holds, for the terminator, at two bytes each: "ab"
        // makes 6 bytes.
        if (cfFormat == CF_UNICODETEXT)
            return BlockOfBytes(QByteArray(reinterpret_cast<const char*>(text.c_str()), (qsizetype)(text.size() + 1) * 2));
        if (cfFormat == CF_TEXT) {
            const auto* wide = reinterpret_cast<LPCWSTR>(text.c_str());
            // The first call counts the bytes, the second writes them. Given an explicit length,
            // the conversion adds no terminator, so the array has one zero byte more than n.
            const int n = WideCharToMultiByte(CP_ACP, 0, wide, (int)text.size(), NULL, 0, NULL, NULL);
            QByteArray bytes(n + 1, '\0');
            WideCharToMultiByte(CP_ACP, 0, wide, (int)text.size(), bytes.data(), n, NULL, NULL);
            return BlockOfBytes(bytes);
        }
        return NULL;
    }
    if (!m_bClipboard || !OpenClipboard(NULL))
        return NULL;
    // The clipboard keeps its block, and the handle may be used only while it is open, so the copy
    // is made before CloseClipboard.
    HGLOBAL hCopy = CopyBlock(GetClipboardData(cfFormat));
    CloseClipboard();
    return hCopy;
}

// Drags of the desktop (from other programs, or handed over by a drag of
// this one) over a registered window, as the calls of its drop target.
struct DisplayDragAccess {
    // Only the pointer is kept: the mime data belongs to the event, and the data object must not
    // be used after that event is handled.
    static void Attach(COleDataObject& data, const QMimeData* mime) { data.m_pDisplayData = mime; }
};

namespace {

// Carries the desktop's drags over one widget to its drop target. The widget is its parent, so it
// goes when the widget goes; Revoke deletes it earlier if the target ends first.
class DropBridge : public QObject {
public:
    DropBridge(COleDropTarget* pTarget, QWidget* widget) : QObject(widget), m_pTarget(pTarget), m_widget(widget) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        CWnd* pWnd = m_pTarget->GetWnd();
        if (pWnd == NULL)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases. The
            // position is already relative to the widget.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            COleDataObject data;
            DisplayDragAccess::Attach(data, drag->mimeData());
            const DWORD keys = KeyStateOf(drag->buttons(), drag->modifiers());
            const CPoint pt(drag->position().toPoint().x(), drag->position().toPoint().y());
            DROPEFFECT effect = event->type() == QEvent::DragEnter ? m_pTarget->OnDragEnter(pWnd, &data, keys, pt)
                                                                    : m_pTarget->OnDragOver(pWnd, &data, keys, pt);
            // EffectsOf knows no scroll bit, so an answer of scrolling alone becomes
            // DROPEFFECT_NONE here and the event is ignored.
            effect &= EffectsOf(drag->possibleActions());
            m_effect = effect;
            if (effect == DROPEFFECT_NONE) {
                drag->ignore();
            } else {
                drag->setDropAction(ActionOf(effect));
                drag->accept();
            }
            return true;
        }
        case QEvent::DragLeave:
            m_pTarget->OnDragLeave(pWnd);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            COleDataObject data;
            DisplayDragAccess::Attach(data, drop->mimeData());
            const CPoint pt(drop->position().toPoint().x(), drop->position().toPoint().y());
            // A drop event brings no answer from the target, so the one for the last enter or move
            // counts, limited again by what is possible now.
            const DROPEFFECT effect = m_effect & EffectsOf(drop->possibleActions());
            if (effect != DROPEFFECT_NONE && m_pTarget->OnDrop(pWnd, &data, effect, pt)) {
                drop->setDropAction(ActionOf(effect));
                drop->accept();
            } else {
                drop->ignore();
            }
            m_effect = DROPEFFECT_NONE;
            return true;
        }
        default:
            return false;
        }
    }

private:
    static DROPEFFECT EffectsOf(Qt::DropActions actions)
    {
        DROPEFFECT effects = 0;
        if (actions & Qt::CopyAction)
            effects |= DROPEFFECT_COPY;
        if (actions & Qt::MoveAction)
            effects |= DROPEFFECT_MOVE;
        if (actions & Qt::LinkAction)
            effects |= DROPEFFECT_LINK;
        return effects;
    }

    COleDropTarget* m_pTarget;
    QPointer<QWidget> m_widget;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
};

// A QPointer turns null when the widget takes its bridge along, which lets Revoke delete it
// without freeing it twice.
std::map<COleDropTarget*, QPointer<DropBridge>>& Bridges()
{
    static std::map<COleDropTarget*, QPointer<DropBridge>> bridges;
    return bridges;
}

} // namespace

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
    // A target serves one window at a time, so an earlier registration is ended first.
    Revoke();
    m_pWnd = pWnd;
    // Two ways lead to the target: this map serves DragLoop inside the program, and the bridge
    // below serves drags of the desktop. A window without a widget gets only the first.
    Targets()[pWnd->GetSafeHwnd()] = this;
    if (QWidget* widget = AfxWidgetFromHandle(pWnd->GetSafeHwnd())) {
        widget->setAcceptDrops(true);
        auto* bridge = new DropBridge(this, widget);
        widget->installEventFilter(bridge);
        Bridges()[this] = bridge;
    }
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // Searched by target, not by handle, so entries go even when the window is dead. Nothing found
    // is no error, which lets Register and the destructor call this at any time.
    for (auto it = Targets().begin(); it != Targets().end();)
        it = it->second == this ? Targets().erase(it) : std::next(it);
    auto bridge = Bridges().find(this);
    if (bridge != Bridges().end()) {
        // The widget may be gone with its window already.
        delete bridge->second.data();
        Bridges().erase(bridge);
    }
    m_pWnd = NULL;
}

COleDropTarget* COleDropTarget::FromWindow(HWND hWnd)
{
    // The nearest window upwards that has a target wins, so a child control without one passes
    // drags on to its parent. The climb ends at a dead or missing handle.
    for (; hWnd != NULL && IsWindow(hWnd); hWnd = GetParent(hWnd)) {
        auto found = Targets().find(hWnd);
        if (found != Targets().end())
            return found->second;
    }
    return NULL;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // By default a target only passes the drag on to a view. For another kind of window this
    // refuses it, unless a derived target overrides these methods.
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
    // False for anything but a view, which makes DragLoop report DROPEFFECT_NONE and the bridge
    // ignore the drop.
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
