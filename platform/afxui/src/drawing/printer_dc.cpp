// Printer contexts over the display's printer (a PDF file when printing to file).
#include "printer_dc.h"

#include "dc_record.h"
#include "printer_job.h"

#include "afxui/printer_output.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace afxui {


namespace {

// Returns null for an unknown handle and for any context that isn't a printer's, so one check
// covers both in the calls below. The pointer is borrowed: the context record holds the job.
PrintJob* JobOf(HDC hdc)
{
    HDC__* dc = LookupDC(hdc);
    return dc != nullptr && dc->kind == HDC__::PrinterDC ? dc->print.get() : nullptr;
}

QImage BlankPage(const QPrinter& printer)
{
    // Takes the whole sheet including margins, which matches the full-page setting made in
    // CreatePrinterDC.
    const QSizeF inches = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    QImage page(QSize(qRound(inches.width() * kPrintDpi), qRound(inches.height() * kPrintDpi)),
                QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre, and an inch is 0.0254 m; 300 dots per inch,
    // for example, would become 11811.
    page.setDotsPerMeterX(qRound(kPrintDpi / 0.0254));
    page.setDotsPerMeterY(qRound(kPrintDpi / 0.0254));
    page.fill(Qt::white);
    return page;
}

} // namespace

HDC CreatePrinterDC(std::shared_ptr<QPrinter> printer)
{
    if (printer == nullptr)
        return nullptr;
    // Full-page mode puts the origin at the corner of the paper instead of the printable area. It
    // and the resolution are set before the page image is made, so the two share one coordinate
    // system.
    printer->setFullPage(true);
    printer->setResolution(kPrintDpi);
    HDC hdc = NewDC(HDC__::PrinterDC, nullptr);
    auto job = std::make_shared<PrintJob>();
    job->printer = std::move(printer);
    job->page = BlankPage(*job->printer);
    LookupDC(hdc)->print = job;
    return hdc;
}

// Expects a valid record, since dc is read without a null check. Contexts that aren't a printer's
// report 96 dots per inch.
int PrinterResolution(HDC__* dc)
{
    return dc->kind == HDC__::PrinterDC ? kPrintDpi : 96;
}

} // namespace afxui

using afxui::JobOf;

int StartDocA(HDC hdc, const DOCINFOA* lpdi)
{
    afxui::PrintJob* job = JobOf(hdc);
    // A live painter marks an open document. It is created here and released by EndDoc or
    // AbortDoc, so a second StartDocA in between is refused.
    if (job == nullptr || job->painter != nullptr)
        return SP_ERROR;
    if (lpdi != nullptr && lpdi->lpszDocName != nullptr)
        job->printer->setDocName(QString::fromUtf8(lpdi->lpszDocName));
    if (lpdi != nullptr && lpdi->lpszOutput != nullptr)
        job->printer->setOutputFileName(QString::fromUtf8(lpdi->lpszOutput));
    job->painter = std::make_unique<QPainter>();
    // The document name and output file have to be set before begin, which starts the print job.
    // If begin fails the painter is dropped, so the job counts as closed and can be started again.
    if (!job->painter->begin(job->printer.get())) {
        job->painter.reset();
        return SP_ERROR;
    }
    job->pagesDone = 0;
    return 1;
}

int StartPage(HDC hdc)
{
    afxui::PrintJob* job = JobOf(hdc);
    if (job == nullptr || job->painter == nullptr)
        return SP_ERROR;
    // Beginning the painter already opened the first page, so newPage is needed only once a page
    // has been finished: three pages call it twice.
    if (job->pagesDone > 0 && !job->printer->newPage())
        return SP_ERROR;
    job->page.fill(Qt::white);
    job->inPage = true;
    // Each page starts from the context's default state.
    afxui::LookupDC(hdc)->state = DcState{};
    return 1;
}

int EndPage(HDC hdc)
{
    afxui::PrintJob* job = JobOf(hdc);
    // Needs a page opened by StartPage, so a repeated EndPage fails and doesn't raise the count
    // that StartPage relies on.
    if (job == nullptr || job->painter == nullptr || !job->inPage)
        return SP_ERROR;
    job->pagesDone++;
    job->inPage = false;
    return 1;
}

int EndDoc(HDC hdc)
{
    afxui::PrintJob* job = JobOf(hdc);
    if (job == nullptr || job->painter == nullptr)
        return SP_ERROR;
    // A page still open is closed first, so it is counted before the painter ends the document.
    if (job->inPage)
        EndPage(hdc);
    job->painter->end();
    job->painter.reset();
    return 1;
}

int AbortDoc(HDC hdc)
{
    afxui::PrintJob* job = JobOf(hdc);
    if (job == nullptr)
        return SP_ERROR;
    // With no document open there is nothing to cancel and the call still succeeds. Otherwise the
    // printer is told to abort while the painter is active, before end would complete the job.
    if (job->painter != nullptr) {
        job->printer->abort();
        job->painter->end();
        job->painter.reset();
    }
    job->inPage = false;
    return 1;
}

BOOL AfxPrintIntoFile(HDC hdc, LPCSTR path)
{
    afxui::PrintJob* job = JobOf(hdc);
    // The target can change only while no document is open, because begin has already fixed it by
    // then.
    if (job == nullptr || job->painter != nullptr || path == nullptr || *path == '\0')
        return FALSE;
    // Choosing PDF explicitly means the path doesn't need a .pdf suffix.
    job->printer->setOutputFormat(QPrinter::PdfFormat);
    job->printer->setOutputFileName(QString::fromLocal8Bit(path));
    return TRUE;
}

BOOL AfxPrintOnPrinter(HDC hdc, LPCSTR name)
{
    afxui::PrintJob* job = JobOf(hdc);
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(name != nullptr ? name : ""));
    // A name that matches no installed printer gives null info, and the call fails before it
    // touches the current printer settings.
    if (job == nullptr || job->painter != nullptr || info.isNull())
        return FALSE;
    job->printer->setOutputFormat(QPrinter::NativeFormat);
    job->printer->setPrinterName(info.printerName());
    return TRUE;
}

BOOL AfxPrinterReady(HDC hdc)
{
    afxui::PrintJob* job = JobOf(hdc);
    if (job == nullptr)
        return FALSE;
    const QPrinter& printer = *job->printer;
    // A PDF job needs only a file name, while a native one needs a valid device with a printer
    // name.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return printer.isValid() && !printer.printerName().isEmpty();
}
