// The system's stock icons come from the display's style, so the
// exclamation sign of a dialog matches the one of its message boxes.
#include "icons.h"

#include <QApplication>
#include <QStyle>

#include <array>
#include <memory>

namespace afxui {

QIcon IconOf(HICON hIcon)
{
    return hIcon != nullptr ? hIcon->icon : QIcon();
}

} // namespace afxui

namespace {

constexpr UINT_PTR kFirstStockId = 32512;

QStyle::StandardPixmap StandardPixmapOf(UINT_PTR id)
{
    switch (id) {
    case 32513: return QStyle::SP_MessageBoxCritical;
    case 32514: return QStyle::SP_MessageBoxQuestion;
    case 32515: return QStyle::SP_MessageBoxWarning;
    case 32516: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_DesktopIcon;
    }
}

// One handle per stock id for the life of the process, as callers
// compare and keep them without destroying them.
HICON StockIcon(UINT_PTR id)
{
    static std::array<std::unique_ptr<HICON__>, 6> stock;
    std::unique_ptr<HICON__>& slot = stock[id - kFirstStockId];
    if (!slot) {
        slot = std::make_unique<HICON__>();
        if (QApplication::style() != nullptr)
            slot->icon = QApplication::style()->standardIcon(StandardPixmapOf(id));
    }
    return slot.get();
}

} // namespace

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    const auto id = reinterpret_cast<UINT_PTR>(lpIconName);
    if (hInstance != NULL || id < kFirstStockId || id >= kFirstStockId + 6)
        return NULL;
    return StockIcon(id);
}

// Every icon there is comes from the stock, which is never freed.
BOOL DestroyIcon(HICON)
{
    return TRUE;
}
