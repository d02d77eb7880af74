// The shell's folder browser over the display's folder dialog. The
// caller's callback talks to the browser through a hidden window that
// takes BFFM_SETSELECTION and BFFM_SETSTATUSTEXT.
#include "display_dialog.h"
#include "display.h"
#include "window_record.h"

#include "afxui/commdlg.h"
#include "afxui/winqueue.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <cstdlib>
#include <cstring>
#include <string>

// An item list is a folder's path in one block of the C heap.
struct _ITEMIDLIST {
    // The text runs on past this one element; the block is allocated to fit the whole path and its
    // ending 0.
    char path[1];
};

namespace {

LPITEMIDLIST NewItemList(const std::string& path)
{
    // The size covers the text and its 0: "/srv" takes 5 bytes. Whoever receives the list releases
    // it with free.
    auto* list = static_cast<LPITEMIDLIST>(std::malloc(path.size() + 1));
    std::memcpy(list->path, path.c_str(), path.size() + 1);
    return list;
}

// What the callback asked of the browser.
struct BrowserRequests {
    // The folder to start in, read once after the callback has handled BFFM_INITIALIZED.
    QString selection;
    QString status;
};

LRESULT BrowserProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent during the window's creation arrive before MakeBrowserWindow has stored the
    // pointer, so they get the default handling.
    auto* requests = reinterpret_cast<BrowserRequests*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (requests == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    switch (message) {
    case BFFM_SETSELECTIONA:
        // wParam TRUE: lParam is a path; FALSE: an item list.
        requests->selection = afxui::FromAnsi(wParam ? reinterpret_cast<LPCSTR>(lParam)
                                                     : reinterpret_cast<LPCITEMIDLIST>(lParam)->path);
        return 0;
    case BFFM_SETSTATUSTEXTA:
        requests->status = afxui::FromAnsi(reinterpret_cast<LPCSTR>(lParam));
        return 0;
    case BFFM_ENABLEOK:
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

HWND MakeBrowserWindow(BrowserRequests* requests)
{
    // The static makes the registration run on the first call alone; registering the same class
    // name again would fail.
    static const bool registered = [] {
        WNDCLASSA wndClass{};
        wndClass.lpfnWndProc = &BrowserProc;
        wndClass.lpszClassName = "AfxFolderBrowser";
        return RegisterClassA(&wndClass) != 0;
    }();
    (void)registered;
    HWND hWnd = CreateWindowExA(0, "AfxFolderBrowser", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    // The window keeps a bare pointer, so the requests must live until it is destroyed.
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(requests));
    return hWnd;
}

} // namespace

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA lpbi)
{
    if (lpbi == nullptr)
        return nullptr;
    afxui::EnsureDisplay();
    BrowserRequests requests;
    HWND hBrowser = MakeBrowserWindow(&requests);
    // The callback runs before the dialog is built, so a folder it sends with BFFM_SETSELECTION is
    // already in requests when the starting directory is set.
    if (lpbi->lpfn != nullptr)
        lpbi->lpfn(hBrowser, BFFM_INITIALIZED, 0, lpbi->lParam);

    QWidget* owner = afxui::WidgetOf(lpbi->hwndOwner);
    QFileDialog dialog(owner != nullptr ? owner : QApplication::activeWindow(), afxui::FromAnsi(lpbi->lpszTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!requests.selection.isEmpty())
        dialog.setDirectory(requests.selection);
    // Each folder the user moves to goes to the callback.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&](const QString& folder) {
        if (lpbi->lpfn == nullptr)
            return;
        LPITEMIDLIST current = NewItemList(afxui::ToAnsi(folder));
        lpbi->lpfn(hBrowser, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(current), lpbi->lParam);
        // The list is only lent to the callback, which must copy the path if it needs it later.
        std::free(current);
    });
    const bool chosen = afxui::RunDisplayDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Done before either return, while the requests the window points to still exist.
    DestroyWindow(hBrowser);
    if (!chosen)
        return nullptr;
    // A trailing slash is dropped: "/srv/maps/" becomes "/srv/maps", with "maps" as the display
    // name.
    const QString folder = QDir::cleanPath(dialog.selectedFiles().front());
    if (lpbi->pszDisplayName != nullptr)
        afxui::CopyText(afxui::ToAnsi(QDir(folder).dirName()), lpbi->pszDisplayName, MAX_PATH);
    // The caller owns this block, separate from the lists lent to the callback.
    return NewItemList(afxui::ToAnsi(folder));
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath)
{
    if (pidl == nullptr || pszPath == nullptr)
        return FALSE;
    // No size comes with pszPath, so the caller must provide room for MAX_PATH bytes.
    afxui::CopyText(pidl->path, pszPath, MAX_PATH);
    return TRUE;
}
