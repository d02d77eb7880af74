// The widget of windows that draw themselves: framework windows, dialogs
// and registered classes. Painting, sizing, moving, closing and activation
// become WM_PAINT, WM_SIZE, WM_MOVE, WM_SYSCOMMAND/SC_CLOSE and WM_ACTIVATE.
#pragma once

#include "afxui/winwindow.h"

#include <QWidget>

namespace afxui {

class WindowWidget : public QWidget {
public:
    WindowWidget(HWND hWnd, QWidget* parent, Qt::WindowFlags flags);

    // The size last reported with WM_SIZE, so the display's own resize on
    // first showing does not report it twice.
    QSize m_reportedSize{-1, -1};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    HWND m_hWnd;
};

// The display's window flags for a top-level window of these styles.
Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle);

// WM_SIZE with the widget's size unless that size was reported already.
void ReportSize(HWND hWnd, QWidget* widget);

} // namespace afxui
