// Printing the document as a two-column table: the page table from the
// segment heights, and a printed PDF with as many pages as the table.
#include "source_fixture.h"

#include "ui_environment.h"
#include "views/printpages.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct PageCase {
    const char* name;
    std::vector<int> heights;
    std::vector<long> pages;
};

class Pagination : public testing::TestWithParam<PageCase> {};

TEST_P(Pagination, SegmentsFillPagesFromTheTop)
{
    const PageCase& c = GetParam();
    const auto pages = PaginateSegments((long)c.heights.size(), 0, 100, [&](long s) { return c.heights[s - 1]; });
    EXPECT_EQ(c.pages, pages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pagination,
    testing::Values(PageCase{"AllOnOnePage", {20, 20, 20}, {1, 4}},
                    PageCase{"TheRestGoesOnTheNextPage", {30, 30, 30, 30, 30}, {1, 4, 6}},
                    PageCase{"ARowMustEndAboveTheBottom", {50, 50}, {1, 2, 3}},
                    PageCase{"ATallSegmentStandsAlone", {30, 500, 30}, {1, 2, 3, 4}},
                    PageCase{"ATallLastSegmentAddsNoEmptyPage", {30, 500}, {1, 2, 3}},
                    PageCase{"NothingToPrint", {}, {1}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(Pagination, WorksPastSixtyFiveThousandSegments)
{
    const long n = 70000;
    const auto pages = PaginateSegments(n, 0, 1000, [](long) { return 10; });
    ASSERT_EQ(709u, pages.size()); // 99 segments a page
    EXPECT_EQ(65539, pages[662]);
    EXPECT_EQ(n + 1, pages.back());
    for (size_t p = 1; p < pages.size(); p++)
        EXPECT_LT(pages[p - 1], pages[p]);
}

std::string RunCommand(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        output += buffer;
    return output;
}

// The share of dark pixels in a part of the image (fractions of its size).
double DarkShare(const QImage& image, double top, double bottom, double left, double right)
{
    int dark = 0, all = 0;
    for (int y = (int)(image.height() * top); y < (int)(image.height() * bottom); y++)
        for (int x = (int)(image.width() * left); x < (int)(image.width() * right); x++, all++)
            dark += qGray(image.pixel(x, y)) < 128;
    return all > 0 ? (double)dark / all : 0.0;
}

QImage RenderPage(const std::string& pdf, int page, const std::filesystem::path& stem)
{
    const std::string n = std::to_string(page);
    RunCommand("pdftoppm -singlefile -f " + n + " -l " + n + " -r 60 -png '" + pdf + "' '" + stem.string() + "'");
    return QImage(QString::fromStdString(stem.string() + ".png"));
}

TEST(PrintTable, APrintedDocumentHasThePagesOfItsTable)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("k63_segprint_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pdf = (folder / "table.pdf").string();

    SourceViewFixture f(360, 240, true);
    for (int n = 1; n <= 70; n++) {
        const std::u16string tail = n % 7 == 0 ? u" A longer segment that wraps over a second line of the column." : u"";
        f.AddText(n, u"Source segment " + std::u16string(1, u'0' + n % 10) + tail);
        f.AddText(n, u"Translated segment " + std::u16string(1, u'0' + n % 10), true);
    }
    f.m_doc->m_strSourceLang = "EN-US";
    f.m_doc->m_strTargetLang = "DE";
    f.m_doc->SetTitle("Manual.duv");
    f.Open();

    auto printTo = [](const std::string& file) {
        uitest::WhenDisplayDialogShows("QPrintDialog", [file](QWidget* widget) {
            auto* dialog = static_cast<QPrintDialog*>(widget);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(QString::fromStdString(file));
            if (auto* name = dialog->findChild<QLineEdit*>("filename"))
                name->setText(QString::fromStdString(file));
            dialog->accept();
        });
    };
    printTo((folder / "from_source.pdf").string());
    f.m_pSource->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
    // Printing from the translation view makes the same table.
    printTo(pdf);
    f.m_pTran->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
    EXPECT_EQ(f.m_pSource->m_arrPageStart, f.m_pTran->m_arrPageStart);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const int pages = f.m_pTran->m_nPageCount;
    ASSERT_GE(pages, 2);
    EXPECT_EQ(71, f.m_pTran->m_arrPageStart.back()); // the last segment is on the last page
    EXPECT_NE(std::string::npos, RunCommand("pdfinfo '" + pdf + "'").find("Pages:           " + std::to_string(pages)));

    // Afterwards both views draw on screen again.
    EXPECT_FALSE(f.m_pSource->m_bPrinting);
    EXPECT_FALSE(f.m_pTran->m_bPrinting);

    // The pages carry text (the platform draws glyphs as outlines, so the
    // PDF is looked at, not read): the first page is full from the title
    // to the footer, the last one holds the rest at its top.
    const QImage firstPage = RenderPage(pdf, 1, folder / "first");
    const QImage lastPage = RenderPage(pdf, pages, folder / "last");
    ASSERT_FALSE(firstPage.isNull());
    ASSERT_FALSE(lastPage.isNull());
    EXPECT_GT(DarkShare(firstPage, 0.0, 0.03, 0.3, 0.7), 0.005);  // title
    EXPECT_GT(DarkShare(firstPage, 0.08, 0.5, 0.05, 0.45), 0.02); // source column
    EXPECT_GT(DarkShare(firstPage, 0.08, 0.5, 0.55, 0.95), 0.02); // translation column
    EXPECT_GT(DarkShare(firstPage, 0.97, 1.0, 0.8, 1.0), 0.005);  // "Page 1 of n"
    EXPECT_GT(DarkShare(lastPage, 0.08, 0.15, 0.05, 0.45), 0.02);
    EXPECT_LT(DarkShare(lastPage, 0.6, 0.9, 0.1, 0.45), 0.002);
    const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
    std::filesystem::create_directories(dir.toStdString());
    firstPage.save(dir + "/printed_table_page_1.png");
    lastPage.save(dir + "/printed_table_last_page.png");
    f.Paint();
    f.Save("after_printing");
    std::filesystem::remove_all(folder);
}

} // namespace
