// The document a printer context is printing.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <memory>

struct HDC__;

namespace afxui {

// Pages are drawn at this resolution, enough for text on paper.
constexpr int kPrintDpi = 150;

struct PrintJob {
    std::shared_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    QImage page; // the page being drawn
    int pagesDone = 0;
    bool inPage = false;
};

// 96 for the screen, the page's resolution for a printer.
int PrinterResolution(HDC__* dc);

} // namespace afxui
