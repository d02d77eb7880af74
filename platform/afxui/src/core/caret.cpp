// The caret: a blinking bar drawn over its window's contents.
#include "display.h"
#include "window_record.h"

#include "afxui/wininput.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Milliseconds between two toggles of the bar, so a full on and off cycle takes 1060.
constexpr UINT kBlinkTime = 530;

// A null hWnd means that the thread has no caret. The bar is a child of the window's widget and
// may be deleted with it, so both pointers can turn null while hWnd is still set.
struct Caret {
    HWND hWnd = nullptr;
    QPointer<QWidget> bar; // drawn above the window's own painting
    QPointer<QTimer> blink;
    QPoint position;
    QSize size;
    // Shown only at 0: after creation and one HideCaret the count is 2, and it takes two ShowCaret
    // calls to see the bar.
    int hideCount = 1; // a new caret is hidden
};

thread_local Caret t_caret;

// Brings the bar and timer in line with the fields; whoever changes position or hideCount calls it
// afterwards. Starting a running timer restarts its interval, so a caret that keeps moving stays
// solid.
void Update()
{
    if (t_caret.bar == nullptr)
        return;
    t_caret.bar->setGeometry(QRect(t_caret.position, t_caret.size));
    const bool shown = t_caret.hideCount == 0 && IsWindow(t_caret.hWnd);
    t_caret.bar->setVisible(shown);
    if (t_caret.blink != nullptr) {
        if (shown)
            t_caret.blink->start(); // a moved caret shows at once
        else
            t_caret.blink->stop();
    }
}

} // namespace

BOOL CreateCaret(HWND hWnd, HBITMAP, int nWidth, int nHeight)
{
    QWidget* widget = afxui::WidgetOf(hWnd);
    if (widget == nullptr)
        return FALSE;
    // A thread has one caret at a time. An invalid window has already returned above, leaving the
    // old caret as it was.
    DestroyCaret();
    t_caret.hWnd = hWnd;
    t_caret.size = QSize(nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 16);
    t_caret.position = QPoint(0, 0);
    t_caret.hideCount = 1;
    auto* bar = new QWidget(widget);
    bar->setObjectName("k63Caret");
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::black);
    bar->setPalette(palette);
    t_caret.bar = bar;
    // Child of the bar, so both are freed together.
    auto* blink = new QTimer(bar);
    blink->setInterval((int)kBlinkTime);
    QObject::connect(blink, &QTimer::timeout, bar, [bar] { bar->setVisible(!bar->isVisible()); });
    t_caret.blink = blink;
    Update();
    return TRUE;
}

BOOL DestroyCaret()
{
    if (t_caret.hWnd == nullptr)
        return FALSE;
    // Views destroy their caret while they paint: the widget stops being
    // the caret at once but is freed only after the paint in progress.
    if (t_caret.blink != nullptr)
        t_caret.blink->stop();
    if (QWidget* bar = t_caret.bar.data()) {
        bar->hide();
        // The bar lives on until the deferred delete runs; without its name, a search by name no
        // longer finds it.
        bar->setObjectName(QString());
        bar->deleteLater();
    }
    t_caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
    // A null hWnd stands for whichever window has the caret. Refusing at 0 keeps the count from
    // going negative.
    if (t_caret.hWnd == nullptr || (hWnd != nullptr && hWnd != t_caret.hWnd) || t_caret.hideCount == 0)
        return FALSE;
    t_caret.hideCount--;
    Update();
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    if (t_caret.hWnd == nullptr || (hWnd != nullptr && hWnd != t_caret.hWnd))
        return FALSE;
    t_caret.hideCount++;
    Update();
    return TRUE;
}

BOOL SetCaretPos(int X, int Y)
{
    if (t_caret.hWnd == nullptr)
        return FALSE;
    // Kept while the caret is hidden too, so it later appears at the last place set.
    t_caret.position = QPoint(X, Y);
    Update();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    if (t_caret.hWnd == nullptr || lpPoint == nullptr)
        return FALSE;
    *lpPoint = POINT{t_caret.position.x(), t_caret.position.y()};
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return kBlinkTime;
}
