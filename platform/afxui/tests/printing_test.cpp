// Printing a view of several pages to a PDF file through the print dialog:
// the file has the pages the view's pagination says, each drawn as the
// view draws on screen, scaled to the paper.
#include "ui_environment.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A tall drawing cut into pages of 1200 screen pixels.
class PagedView : public CView {
    // The frame creates the view itself from the runtime class in the create context, which needs
    // the class to be dynamically creatable.
    DECLARE_DYNCREATE(PagedView)
public:
    // At 96 pixels to the inch this is 12.5 inches, against about 11.7 for an A4 sheet. The foot
    // of each page is cut off, but bars and text end within the first few hundred pixels.
    static constexpr int kPageHeight = 1200; // more than a sheet holds
    static constexpr UINT kPages = 3;
    // Page numbers in the order OnPrint was called. Preview fills it too, since it runs through
    // the same OnPrint.
    std::vector<UINT> m_printed;

protected:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // Set before DoPreparePrinting, so that the print dialog already knows the range 1 to 3.
        pInfo->SetMaxPage(kPages);
        return DoPreparePrinting(pInfo);
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        // The base class comes first, so that the mapping set below is the one that holds. On
        // screen there is no print info, and the default mapping stays.
        CView::OnPrepareDC(pDC, pInfo);
        if (pInfo == NULL)
            return;
        // One logical unit is one screen pixel, as the page looks on screen.
        pDC->SetMapMode(MM_ISOTROPIC);
        // 96 logical units cover one inch of the device: at 600 dots per inch, a bar 400 units
        // wide becomes 2500 dots. The extents count only once the mapping mode is set, and
        // isotropic mapping wants the window extent before the viewport's.
        pDC->SetWindowExt(96, 96);
        pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
        // Moves the page's own stretch of the drawing to the top of the paper: for page 2 the
        // origin is y 1200, where that page's drawing begins.
        pDC->SetWindowOrg(0, (int)(pInfo->m_nCurPage - 1) * kPageHeight);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_printed.push_back(pInfo->m_nCurPage);
        CView::OnPrint(pDC, pInfo);
    }
    void OnDraw(CDC* pDC) override
    {
        // Draws all pages on every call and leaves it to the window origin and the paper's edge to
        // show one. Page 2 has top 1200, bars at 1240 and 1300, and its text at 1500.
        for (UINT page = 0; page < kPages; page++) {
            const int top = (int)page * kPageHeight;
            // Page n carries n black bars at its top.
            for (UINT bar = 0; bar <= page; bar++)
                pDC->FillSolidRect(40, top + 40 + (int)bar * 60, 400, 30, RGB(0, 0, 0));
            CString text;
            text.Format("Page %u", page + 1);
            pDC->TextOut(40, top + 300, text);
        }
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PagedView, CView)
BEGIN_MESSAGE_MAP(PagedView, CView)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

std::string RunCommand(const std::string& command)
{
    std::string output;
    // The pointer closes the pipe on return, and pclose waits for the command to end, so files it
    // writes are complete by then. If popen fails, the loop is skipped and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        output += buffer;
    return output;
}

// The share of dark pixels in a band of the image.
double DarkShare(const QImage& image, double top, double bottom)
{
    // The band is given as fractions of the height: 0.0 to 0.2 of 400 rows takes rows 0 to 79. A
    // band without pixels gives 0.0 rather than a division by zero.
    int dark = 0;
    int all = 0;
    for (int y = (int)(image.height() * top); y < (int)(image.height() * bottom); y++)
        for (int x = 0; x < image.width(); x++, all++)
            dark += qGray(image.pixel(x, y)) < 100;
    return all > 0 ? (double)dark / all : 0.0;
}

TEST(PrintingTest, AViewOfThreePagesPrintsThreePagesToPdf)
{
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("k63_print_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pdf = (folder / "pages.pdf").string();

    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PagedView);
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, "Printing", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), NULL, NULL, 0, &context));
    // Also makes the view the active one, through which the frame routes the print command sent to
    // it below.
    pFrame->InitialUpdateFrame(NULL, TRUE);
    const HWND hFrame = pFrame->m_hWnd;
    auto* pView = static_cast<PagedView*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));

    // The user picks printing to a file and names it.
    uitest::WhenDisplayDialogShows("QPrintDialog", [pdf](QWidget* widget) {
        auto* dialog = static_cast<QPrintDialog*>(widget);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
        if (auto* name = dialog->findChild<QLineEdit*>("filename"))
            name->setText(QString::fromStdString(pdf));
        dialog->accept();
    });
    SendMessageA(hFrame, WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
    EXPECT_EQ((std::vector<UINT>{1, 2, 3}), pView->m_printed);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    EXPECT_NE(std::string::npos, RunCommand("pdfinfo '" + pdf + "'").find("Pages:           3"));
    // Page 2 rendered: two bars near its top, nothing further down.
    const std::string png = (folder / "page").string();
    // Renders page 2 alone, at 40 dots per inch. The tool adds a page number to the name it is
    // given, so the image is looked up by its extension.
    RunCommand("pdftoppm -f 2 -l 2 -r 40 -png '" + pdf + "' '" + png + "'");
    QImage page;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            page.load(QString::fromStdString(entry.path().string()));
    ASSERT_FALSE(page.isNull());
    const QString shot = QCoreApplication::applicationDirPath() + "/screenshots/printed_page_2.png";
    std::filesystem::create_directories((QCoreApplication::applicationDirPath() + "/screenshots").toStdString());
    page.save(shot);
    // On A4 the top fifth reaches about 2.3 inches down. The second bar ends at 130 units, about
    // 1.4 inches, and the text starts at 300, about 3.1 inches, so the band holds the bars and the
    // lower half stays white.
    EXPECT_GT(DarkShare(page, 0.0, 0.2), 0.02);
    EXPECT_LT(DarkShare(page, 0.5, 1.0), 0.001);
    DestroyWindow(hFrame);
    std::filesystem::remove_all(folder);
}

TEST(PrintingTest, PreviewShowsTheViewsPagesAsTheyPrint)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PagedView);
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, "Preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), NULL, NULL, 0, &context));
    pFrame->InitialUpdateFrame(NULL, TRUE);
    const HWND hFrame = pFrame->m_hWnd;
    auto* pView = static_cast<PagedView*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));

    int pages = 0;
    QImage second;
    // Runs while SendMessageA below is still waiting, so the locals it captures by reference are
    // alive.
    uitest::WhenDisplayDialogShows("QPrintPreviewDialog", [&](QWidget* widget) {
        auto* preview = widget->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(nullptr, preview);
        widget->resize(700, 900);
        preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        preview->setZoomMode(QPrintPreviewWidget::FitInView);
        // Pages count from 1 here. The events processed next let the preview lay out and paint
        // before it is counted and grabbed.
        preview->setCurrentPage(2);
        uitest::ProcessEvents(50);
        pages = preview->pageCount();
        second = widget->grab().toImage();
        std::filesystem::create_directories((QCoreApplication::applicationDirPath() + "/screenshots").toStdString());
        second.save(QCoreApplication::applicationDirPath() + "/screenshots/print_preview_page_2.png");
        // Closing the dialog ends its modal loop and lets the command return.
        static_cast<QDialog*>(widget)->reject();
    });
    SendMessageA(hFrame, WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT_PREVIEW, 0), 0);
    EXPECT_EQ(3, pages);
    // A preview may ask for its pages more than once, for instance after a resize, so only the
    // first round is compared. The size check guards the begin() + 3 below.
    ASSERT_GE(pView->m_printed.size(), 3u);
    EXPECT_EQ((std::vector<UINT>{1, 2, 3}), std::vector<UINT>(pView->m_printed.begin(), pView->m_printed.begin() + 3));
    ASSERT_FALSE(second.isNull());
    // The page shows the view's drawing: dark bars on white paper.
    EXPECT_GT(DarkShare(second, 0.0, 1.0), 0.001);
    DestroyWindow(hFrame);
}

} // namespace
