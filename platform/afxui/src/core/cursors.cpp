// Cursors over the display's cursors. A window's cursor is the display
// cursor of the widget the mouse is over; the wait cursor and a hidden
// cursor cover every window as the application's override cursor.
#include "cursors.h"

#include "window_class.h"
#include "window_record.h"

#include "afx/resdata.h"
#include "afx/app.h"
#include "afxui/winmsg.h"
#include "afxui/winqueue.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <map>
#include <mutex>

namespace {

struct StockCursor {
    UINT_PTR id;
    Qt::CursorShape shape;
};

constexpr StockCursor kStockCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},    {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},  {32640, Qt::SizeAllCursor},
    {32641, Qt::ArrowCursor},     {32642, Qt::SizeFDiagCursor}, {32643, Qt::SizeBDiagCursor},
    {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},  {32646, Qt::SizeAllCursor},
    {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor}, {32650, Qt::BusyCursor},
    {32651, Qt::WhatsThisCursor},
};

QPointer<QWidget> g_cursorWidget;
HCURSOR g_current = nullptr;
int g_showCount = 0;
int g_waitCount = 0;
bool g_overrideOn = false;

// Cursors handed out live as long as the process (handles may be kept
// anywhere); their tables are never destroyed either, so the cursors stay
// reachable at exit instead of looking lost.
HCURSOR StockCursorOf(UINT_PTR id)
{
    static auto& stock = *new std::map<UINT_PTR, HCURSOR>;
    if (auto found = stock.find(id); found != stock.end())
        return found->second;
    for (const StockCursor& entry : kStockCursors) {
        if (entry.id == id)
            return stock[id] = new HCURSOR__{QCursor(entry.shape)};
    }
    return nullptr;
}

// A cursor resource is a whole ".cur" file; its first image is taken, with
// the hot spot its directory entry gives.
HCURSOR ResourceCursor(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    HRSRC resource = FindResourceA(hInstance, lpCursorName, RT_GROUP_CURSOR);
    if (resource == nullptr)
        return nullptr;
    static std::mutex lock;
    static auto& loaded = *new std::map<HRSRC, HCURSOR>;
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = loaded.find(resource); found != loaded.end())
        return found->second;
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(hInstance, resource)));
    const DWORD size = SizeofResource(hInstance, resource);
    if (bytes == nullptr || size < 22)
        return nullptr;
    const int hotX = bytes[10] | (bytes[11] << 8);
    const int hotY = bytes[12] | (bytes[13] << 8);
    // The display reads icon files: the same layout with type 1, and planes
    // and bit depth where a cursor keeps its hot spot.
    QByteArray file(reinterpret_cast<const char*>(bytes), (qsizetype)size);
    file[2] = 1;
    const int count = bytes[4] | (bytes[5] << 8);
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= (int)size; ++i) {
        const int entry = 6 + 16 * i;
        const DWORD offset = bytes[entry + 12] | (bytes[entry + 13] << 8) | (bytes[entry + 14] << 16) |
                             ((DWORD)bytes[entry + 15] << 24);
        const int bitCount = offset + 16 <= size ? bytes[offset + 14] | (bytes[offset + 15] << 8) : 32;
        file[entry + 4] = 1;
        file[entry + 5] = 0;
        file[entry + 6] = (char)(bitCount & 0xFF);
        file[entry + 7] = (char)(bitCount >> 8);
    }
    QImage image;
    if (!image.loadFromData(file, "ICO"))
        return nullptr;
    return loaded[resource] = new HCURSOR__{QCursor(QPixmap::fromImage(image), hotX, hotY)};
}

// The override the application shows over every window: none, the wait
// cursor, or no cursor at all while hidden.
void ApplyOverride()
{
    if (QApplication::instance() == nullptr)
        return;
    const bool want = g_showCount < 0 || g_waitCount > 0;
    const QCursor cursor = g_showCount < 0 ? QCursor(Qt::BlankCursor) : StockCursorOf(32514)->cursor;
    if (want && !g_overrideOn)
        QApplication::setOverrideCursor(cursor);
    else if (want)
        QApplication::changeOverrideCursor(cursor);
    else if (g_overrideOn)
        QApplication::restoreOverrideCursor();
    g_overrideOn = want;
}

void ShowOn(QWidget* widget, HCURSOR hCursor)
{
    if (widget == nullptr)
        return;
    const QCursor cursor = hCursor != nullptr ? hCursor->cursor : QCursor(Qt::BlankCursor);
    if (widget->testAttribute(Qt::WA_SetCursor) && cursor.shape() != Qt::BitmapCursor &&
        widget->cursor().shape() == cursor.shape())
        return;
    widget->setCursor(cursor);
}

} // namespace

void afxui::NoteCursorWidget(QWidget* widget)
{
    g_cursorWidget = widget;
}

void afxui::AskWindowForCursor(HWND hWnd, QWidget* widget, UINT mouseMessage)
{
    NoteCursorWidget(widget);
    if (GetCapture() != nullptr)
        return;
    SendMessageA(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTCLIENT, mouseMessage));
}

void afxui::SetClassCursor(HWND hWnd, UINT hitTest)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return;
    if (hitTest != HTCLIENT)
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    else if (record->wndClass != nullptr && record->wndClass->cursor != nullptr)
        SetCursor(record->wndClass->cursor);
    else if (g_cursorWidget != nullptr)
        g_cursorWidget->unsetCursor(); // a control of the display's shows its own again
}

void afxui::WaitCursor(int nCode)
{
    if (nCode > 0)
        ++g_waitCount;
    else if (nCode < 0 && g_waitCount > 0)
        --g_waitCount;
    ApplyOverride();
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (hInstance != nullptr)
        return ResourceCursor(hInstance, lpCursorName);
    return StockCursorOf(reinterpret_cast<UINT_PTR>(lpCursorName));
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = g_current;
    g_current = hCursor;
    ShowOn(g_cursorWidget, hCursor);
    return previous;
}

HCURSOR GetCursor()
{
    return g_waitCount > 0 ? LoadCursorA(nullptr, IDC_WAIT) : g_current;
}

int ShowCursor(BOOL bShow)
{
    g_showCount += bShow ? 1 : -1;
    ApplyOverride();
    return g_showCount;
}

BOOL DestroyCursor(HCURSOR)
{
    return TRUE;
}

CWaitCursor::CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->EndWaitCursor();
}

void CWaitCursor::Restore()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->RestoreWaitCursor();
}
