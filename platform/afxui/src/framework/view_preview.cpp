// Print preview: the display's preview window asks for the pages whenever
// it lays them out, and the view prints them on a printer context over
// the preview's printer, exactly as it prints them on paper.
#include "afxui/commdlg.h"
#include "afxui/modalfocus.h"
#include "afxui/docview.h"
#include "afxui/qt.h"

#include "printer_dc.h"
#include "view_pages.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include <memory>

void CView::OnFilePrintPreview()
{
    CPrintInfo printInfo;
    printInfo.m_bPreview = TRUE;
    printInfo.m_nNumPreviewPages = 1;
    if (!OnPreparePrinting(&printInfo))
        return;
    QPrinter printer(QPrinter::HighResolution);
    QWidget* owner = AfxWidgetFromHandle(m_hWnd);
    QPrintPreviewDialog preview(&printer, owner != nullptr ? owner->window() : nullptr);
    if (m_pDocument != NULL)
        preview.setWindowTitle(preview.windowTitle() + QStringLiteral(" - ") +
                               QString::fromLocal8Bit((LPCSTR)m_pDocument->GetTitle()));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &printInfo](QPrinter* target) {
        // The preview owns its printer; the context only borrows it.
        CDC dcPreview;
        dcPreview.Attach(afxui::CreatePrinterDC(std::shared_ptr<QPrinter>(target, [](QPrinter*) {})));
        printInfo.m_bContinuePrinting = TRUE;
        printInfo.m_nCurPage = printInfo.GetMinPage();
        afxui::PrintViewPages(this, &dcPreview, &printInfo);
        ::DeleteDC(dcPreview.Detach());
    });
    AfxExecModal(preview);
}
