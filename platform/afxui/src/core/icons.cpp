// The live icons and the system's stock icons. Stock icons come from the
// display's style, so the exclamation sign of a dialog matches the one of
// its message boxes.
#include "icons.h"

#include "afx/resdata.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QStyle>

#include <array>
#include <map>
#include <mutex>
#include <unordered_set>

namespace {

constexpr UINT_PTR kFirstStockId = 32512;
constexpr int kStockIcons = 6;
constexpr int kIconSize = 32;

std::unordered_set<HICON>& LiveIcons()
{
    static auto* live = new std::unordered_set<HICON>;
    return *live;
}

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
    static std::array<HICON, kStockIcons> stock{};
    HICON& slot = stock[id - kFirstStockId];
    if (slot == nullptr) {
        auto* icon = new HICON__;
        icon->stock = true;
        if (QApplication::style() != nullptr)
            icon->image = QApplication::style()
                              ->standardIcon(StandardPixmapOf(id))
                              .pixmap(kIconSize, kIconSize)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
        icon->hotspot = QPoint(icon->image.width() / 2, icon->image.height() / 2);
        slot = afxui::AddLiveIcon(icon);
    }
    return slot;
}

// An icon resource is a whole ".ico" file; the image nearest the standard
// size is taken. Loaded once per module and name, and shared like the
// stock icons.
HICON ResourceIcon(HINSTANCE hInstance, LPCSTR lpIconName)
{
    HRSRC resource = FindResourceA(hInstance, lpIconName, RT_GROUP_ICON);
    if (resource == nullptr)
        return nullptr;
    static std::mutex lock;
    // Never destroyed: the icons stay reachable at exit (see cursors.cpp).
    static auto& loaded = *new std::map<HRSRC, HICON>;
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = loaded.find(resource); found != loaded.end())
        return found->second;
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(hInstance, resource)));
    const QByteArray file(bytes, (qsizetype)SizeofResource(hInstance, resource));
    QImage image;
    if (bytes == nullptr || !image.loadFromData(file, "ICO"))
        return nullptr;
    auto* icon = new HICON__;
    icon->stock = true;
    icon->image = image.convertToFormat(QImage::Format_ARGB32);
    icon->hotspot = QPoint(icon->image.width() / 2, icon->image.height() / 2);
    return loaded[resource] = afxui::AddLiveIcon(icon);
}

} // namespace

HICON__* afxui::LookupIcon(HICON hIcon)
{
    return hIcon != nullptr && LiveIcons().count(hIcon) != 0 ? hIcon : nullptr;
}

HICON afxui::AddLiveIcon(HICON__* icon)
{
    LiveIcons().insert(icon);
    return icon;
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (hInstance != NULL)
        return ResourceIcon(hInstance, lpIconName);
    const auto id = reinterpret_cast<UINT_PTR>(lpIconName);
    if (id < kFirstStockId || id >= kFirstStockId + kStockIcons)
        return NULL;
    return StockIcon(id);
}

BOOL DestroyIcon(HICON hIcon)
{
    HICON__* icon = afxui::LookupIcon(hIcon);
    if (icon == nullptr)
        return FALSE;
    if (!icon->stock) {
        LiveIcons().erase(icon);
        delete icon;
    }
    return TRUE;
}
