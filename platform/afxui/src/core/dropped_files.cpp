// Files dropped on a window from the file manager (the desktop's drag and
// drop of file addresses) become WM_DROPFILES.
#include "display.h"
#include "window_record.h"

#include "afxui/wininput.h"
#include "afxui/winmsg.h"
#include "afxui/winqueue.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

// What an HDROP points to. The drop filter creates one for each drop and passes it in
// WM_DROPFILES; the receiving window reads it with DragQueryFileA and DragQueryPoint and must
// release it with DragFinish, as the filter does not.
struct HDROP__ {
    std::vector<std::string> files;
    POINT point{};
};

namespace {

// Addresses that are not local files are left out, so a drop of web links alone gives an empty
// list.
std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.push_back(afxui::ToAnsi(url.toLocalFile()));
    return files;
}

// Watches the widgets of windows that accept files.
class DropFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // A drag-enter event is derived from the drag-move event, so one cast serves both.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!LocalFiles(drag->mimeData()).empty())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        HWND hWnd = afxui::FromWidget(widget);
        std::vector<std::string> files = LocalFiles(drop->mimeData());
        // Returning false leaves the drop to the widget's own handling.
        if (hWnd == nullptr || files.empty())
            return false;
        auto* hDrop = new HDROP__;
        hDrop->files = std::move(files);
        const QPoint position = drop->position().toPoint();
        // The point is relative to the widget that received the drop.
        hDrop->point = POINT{position.x(), position.y()};
        drop->acceptProposedAction();
        // Ownership passes to the window here, so hDrop must not be touched after the call.
        SendMessageA(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0);
        return true;
    }
};

DropFilter& Filter()
{
    // One filter serves all windows and is never destroyed, so widgets can refer to it until the
    // process ends.
    static auto* filter = new DropFilter;
    return *filter;
}

} // namespace

void DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    HWND__* record = afxui::Lookup(hWnd);
    QWidget* widget = afxui::WidgetOf(hWnd);
    if (record == nullptr || widget == nullptr)
        return;
    record->exStyle = fAccept ? record->exStyle | WS_EX_ACCEPTFILES : record->exStyle & ~WS_EX_ACCEPTFILES;
    widget->setAcceptDrops(fAccept != FALSE);
    // Removed in either case, so refusing leaves no filter and accepting twice leaves just one.
    widget->removeEventFilter(&Filter());
    if (fAccept)
        widget->installEventFilter(&Filter());
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    if (hDrop == nullptr)
        return 0;
    // This index asks for the number of files instead of a name.
    if (iFile == 0xFFFFFFFF)
        return (UINT)hDrop->files.size();
    if (iFile >= hDrop->files.size())
        return 0;
    const std::string& file = hDrop->files[iFile];
    // The length excludes the terminator, so the caller's buffer needs one more: a 10-character
    // path needs cch of 11.
    if (lpszFile == nullptr)
        return (UINT)file.size();
    return (UINT)afxui::CopyText(file, lpszFile, (int)cch);
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    if (hDrop == nullptr || lppt == nullptr)
        return FALSE;
    *lppt = hDrop->point;
    return TRUE;
}

void DragFinish(HDROP hDrop)
{
    // The handle is invalid from here on; a null one is harmless.
    delete hDrop;
}
