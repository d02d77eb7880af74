// The preview grid on its own: how it cuts lines, how breaks are dragged
// and deleted with the mouse, and which column layouts it refuses.
#include "tabdelimgrid.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"
#include "quoted_field_cases.h"
#include "termbase/tbtext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Narrow(const CUString& text)
{
    CString out;
    UnicodeToUtf8(text, out);
    return std::string(out);
}

CUString Wide(const char* text)
{
    CUString out;
    Utf8ToUnicode(text, out);
    return out;
}

// Stands in for the page around the grid. Tests fill the public members before building columns,
// and m_shown keeps every GridShowColumn call in order, so both the values and the number of calls
// can be checked.
class FakeHost : public ITabDelimGridHost {
public:
    CImportSettings& GridSettings() override { return m_settings; }
    const std::vector<CUString>& GridPreviewLines() override { return m_lines; }
    int GridLongestLine() override { return m_nLongest; }
    void GridShowColumn(int column) override { m_shown.push_back(column); }

    CImportSettings m_settings;
    std::vector<CUString> m_lines;
    // Matches the 30-character lines that FixedWidth supplies; a test with longer fixed-width
    // lines has to raise it.
    int m_nLongest = 30;
    std::vector<int> m_shown;
};

TEST(TabDelimGridCut, CellsFollowDelimiterAndQualifier)
{
    struct Case {
        const char* line;
        WCHAR delimiter;
        BOOL used;
        std::vector<std::string> cells; // after the qualifier is taken away
    };
    // A delimiter at the end of a line still opens a cell, so "a,b," gives three, and an empty
    // line gives one empty cell rather than none.
    const Case cases[] = {
        {"a,b,c", u',', FALSE, {"a", "b", "c"}},
        {"a,b,", u',', FALSE, {"a", "b", ""}},
        {"", u',', FALSE, {""}},
        // A delimiter inside quotes belongs to the cell.
        {"\"x,y\",z", u',', TRUE, {"x,y", "z"}},
        // Two quotes inside a quoted cell are one.
        {"\"say \"\"hi\"\"\",n", u',', TRUE, {"say \"hi\"", "n"}},
        // An unclosed quote makes the rest one cell.
        {"a,\"b,c", u',', TRUE, {"a", "b,c"}},
        // Without the qualifier quotes are text.
        {"\"x,y\"", u',', FALSE, {"\"x", "y\""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> cells;
        // Cutting and unquoting are separate calls. RemoveQualifier runs only where the qualifier
        // is in use, since otherwise the quotes are part of the expected text.
        for (const CUString& cell : CTabDelimGridCtrl::SplitPreviewLine(Wide(c.line), c.delimiter, u'"', c.used))
            cells.push_back(Narrow(c.used ? CTabDelimGridCtrl::RemoveQualifier(cell, u'"') : cell));
        EXPECT_EQ(c.cells, cells) << c.line;
    }
}

TEST(TabDelimGridCut, QualifiedCellsAsTheImportCutsThem)
{
    for (const tbx_test::QuotedFieldCase& c : tbx_test::QuotedFieldCases()) {
        std::vector<std::string> cells;
        for (const CUString& cell : CTabDelimGridCtrl::SplitPreviewLine(Wide(c.line), c.delimiter, u'"', TRUE))
            cells.push_back(Narrow(CTabDelimGridCtrl::RemoveQualifier(cell, u'"')));
        // The preview shows as many cells as the line has.
        cells.resize(std::max<size_t>(cells.size(), 3));
        // Shorter results were padded with empty cells to three before this comparison. Longer
        // ones keep their full length, so a surplus cell still fails.
        EXPECT_EQ(c.cells, cells) << c.line;
    }
}

class TabDelimGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "grid test", WS_OVERLAPPEDWINDOW, 0, 0, 500, 260,
                                      NULL, NULL));
        ASSERT_TRUE(m_grid.CreateInPlaceOf(&m_parent, 1159));
        m_grid.MoveWindow(0, 0, 480, 220);
        m_parent.ShowWindow(SW_SHOW);
        // The grid reads its settings and preview lines through this host, so it is attached
        // before any test sets a mode or builds columns.
        m_grid.SetSheet(&m_host);
        uitest::ProcessEvents();
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // Fixed width over lines of 30 characters: the end column only.
    void FixedWidth()
    {
        // Both lines hold fields of ten characters, so breaks at 10 and 20 fall exactly between
        // them. With no widths passed, the build leaves one column, to which the tests add breaks
        // by clicking.
        m_host.m_settings.m_nLayout = IMPORT_LAYOUT_FIXED;
        m_host.m_lines = {Wide("court     Gericht   law       "), Wide("fee       Gebuehr   money     ")};
        m_grid.SetMode(GRID_MODE_BREAKS);
        ASSERT_EQ(1, m_grid.BuildPreviewColumns(nullptr));
    }
    // The left boundary of a character in pixels, which is where a break before that character
    // lies. It holds only while the grid is not scrolled sideways.
    QPoint At(int character) const { return QPoint(character * m_grid.CharWidth(), 60); }
    void Click(int character)
    {
        // Aims just past the middle of the character, away from both boundaries. The break appears
        // on the left one: Click(10) splits 0+30 into 0+10 and 10+20.
        QTest::mouseClick(uitest::Widget(m_grid.m_hWnd), Qt::LeftButton, {},
                          At(character) + QPoint(m_grid.CharWidth() / 2 + 2, 0));
        uitest::ProcessEvents();
    }
    void Drag(int from, int to)
    {
        QWidget* widget = uitest::Widget(m_grid.m_hWnd);
        // The press has to land on an existing break to take hold of it. The move comes before the
        // release so that the grid sees a drag and not just a click.
        QTest::mousePress(widget, Qt::LeftButton, {}, At(from));
        QTest::mouseMove(widget, At(to));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, At(to));
        uitest::ProcessEvents();
    }
    // "start+width" of every column, left to right.
    std::string Layout()
    {
        // Sorting by start makes the text independent of the order in which the settings store the
        // columns. Each span ends with a space, hence the trailing space in the expected layouts.
        std::vector<std::pair<int, int>> spans;
        for (const CTabDelimColumn& column : m_host.m_settings.m_Columns)
            spans.emplace_back(column.m_nStart, column.m_nWidth);
        std::sort(spans.begin(), spans.end());
        std::string text;
        for (auto [start, width] : spans)
            text += std::to_string(start) + "+" + std::to_string(width) + " ";
        return text;
    }

    FakeHost m_host;
    CWnd m_parent;
    CTabDelimGridCtrl m_grid;
    CMessageBoxCapture m_boxes;
};

TEST_F(TabDelimGridTest, DraggedBreaksStopOneCharacterShortOfTheirNeighbours)
{
    FixedWidth();
    Click(10);
    Click(20);
    ASSERT_EQ("0+10 10+10 20+10 ", Layout());
    struct Case {
        int from, to;
        const char* layout;
    };
    // The cases build on each other: each from is where the previous case left a break. Dragging
    // 10 to 25 stops at 19, the next case picks it up at 19 and stops at 1, and the third takes it
    // from 1 to 7.
    const Case cases[] = {
        {10, 25, "0+19 19+1 20+10 "}, // up to one short of the break at 20
        {19, 0, "0+1 1+19 20+10 "},   // the first break keeps one character
        {1, 7, "0+7 7+13 20+10 "},
        // Pressed just left of a break and let go: one character left.
        {20, 20, "0+7 7+12 19+11 "},
    };
    for (const Case& c : cases) {
        // Equal ends stand for a press and release without a move. Two pixels left of boundary 20
        // is still close enough to take the break, but lies in character 19, so the break goes
        // there.
        if (c.from == c.to) {
            QWidget* widget = uitest::Widget(m_grid.m_hWnd);
            const QPoint press = At(c.from) - QPoint(2, 0);
            QTest::mousePress(widget, Qt::LeftButton, {}, press);
            QTest::mouseRelease(widget, Qt::LeftButton, {}, press);
            uitest::ProcessEvents();
        } else {
            Drag(c.from, c.to);
        }
        EXPECT_EQ(c.layout, Layout()) << c.from << "->" << c.to;
    }
    uitest::SaveScreenshot(m_parent.m_hWnd, "grid_breaks_dragged");
}

TEST_F(TabDelimGridTest, DeletingTheShownColumnTellsTheOptionsPage)
{
    m_host.m_settings.m_nLayout = IMPORT_LAYOUT_DELIMITED;
    m_host.m_lines = {Wide("a\tb\tc")};
    m_grid.SetMode(GRID_MODE_OPTIONS);
    // Three columns of four characters have their edges at 4, 8 and 12, so a click at 5 selects
    // column 1 and 8 is that column's right edge.
    const std::vector<int> widths = {4, 4, 4};
    ASSERT_EQ(1, m_grid.BuildPreviewColumns(&widths));
    QWidget* widget = uitest::Widget(m_grid.m_hWnd);
    QTest::mouseClick(widget, Qt::LeftButton, {}, At(5));
    uitest::ProcessEvents();
    EXPECT_EQ(1, m_grid.GetSelectedColumn());
    // The right edge of the middle column, the one shown.
    QTest::mouseDClick(widget, Qt::RightButton, {}, At(8));
    uitest::ProcessEvents();
    EXPECT_EQ(2u, m_host.m_settings.m_Columns.size());
    EXPECT_EQ(-1, m_grid.GetSelectedColumn());
    // Exactly two calls: the selection, then -1 when the shown column is deleted. Building the
    // columns reports nothing.
    EXPECT_EQ((std::vector<int>{1, -1}), m_host.m_shown);
}

TEST_F(TabDelimGridTest, ValidationNamesEveryProblemOfTermsAndLanguages)
{
    struct Col {
        // Type 0 is a term; the cases use 1 and 2 for other fields, which need a term in their own
        // language.
        int type;
        const char* language;
    };
    struct Case {
        std::vector<Col> columns;
        std::vector<const char*> problems;
    };
    // These are searched for in the message character by character, so they have to follow the
    // grid's own wording exactly.
    const char* const noTerm = "You have not selected a Term";
    const char* const twice = "You bave selected more than one Term with the same Language";
    const char* const orphan = "You have a Field or Fields that have a different Language";
    // No columns at all is accepted. A lone field is reported twice, because there is no term and
    // therefore none in its language either.
    const Case cases[] = {
        {{}, {}},
        {{{0, "EN-US"}, {1, "EN-US"}, {0, "DE"}}, {}},
        {{{1, "EN-US"}}, {noTerm, orphan}},
        {{{0, "EN-US"}, {0, "EN-US"}}, {twice}},
        {{{0, "EN-US"}, {0, "EN-US"}, {2, "FR"}}, {twice, orphan}},
        {{{0, "EN-US"}, {1, "DE"}}, {orphan}},
    };
    for (const Case& c : cases) {
        m_host.m_settings.m_Columns.clear();
        for (const Col& col : c.columns) {
            CTabDelimColumn column;
            column.m_nFieldType = col.type;
            column.m_strLanguageCode = col.language;
            column.m_nSkip = 1; // a column left out is checked all the same
            m_host.m_settings.m_Columns.push_back(column);
        }
        // Boxes from the previous case would otherwise count towards the single box expected
        // below.
        m_boxes.Clear();
        EXPECT_EQ(c.problems.empty() ? 1 : 0, m_grid.Validate());
        if (c.problems.empty()) {
            EXPECT_TRUE(m_boxes.Boxes().empty());
            continue;
        }
        ASSERT_EQ(1u, m_boxes.Boxes().size());
        const std::string& text = m_boxes.Boxes()[0].text;
        size_t at = 0;
        // Each search starts where the last problem was found, so the order is checked too. A
        // missing problem leaves the position alone, and the remaining ones are still looked for.
        for (const char* problem : c.problems) {
            const size_t found = text.find(problem, at);
            EXPECT_NE(std::string::npos, found) << problem;
            at = found == std::string::npos ? at : found;
        }
        // The last occurrence starts exactly its own length before the end, so the message closes
        // with this request.
        EXPECT_EQ(text.size() - std::string("\nPlease could you correct this to continue?").size(),
                  text.rfind("\nPlease could you correct this to continue?"));
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), m_boxes.Boxes()[0].type);
    }
}

TEST_F(TabDelimGridTest, ScrollsByLineAndPageWithinTheTextAndNotBeyond)
{
    m_grid.SetMode(GRID_MODE_DELIMITED);
    m_grid.SetGridSize(200, 50);
    const int cw = m_grid.CharWidth();
    const int ch = m_grid.CharHeight();
    const CSize total = m_grid.TotalSize();
    EXPECT_EQ(CSize(cw * 200, (ch + 4) * 50 + 32), total);
    CRect client;
    m_grid.GetClientRect(&client);
    struct Case {
        UINT message;
        int code;
        int x, y;
    };
    // Positions are in pixels and carry over from case to case. A line step across is 200 * cw /
    // (10 * cw) = 20 and a page is 200, giving 20 and then 220. Down, with ch = 16 the total is
    // 1032: a page is 64, a line up gives 64 - 6 = 58, and a page up from there stops at 0.
    const Case cases[] = {
        {WM_HSCROLL, SB_LINEDOWN, total.cx / (10 * cw), 0},
        {WM_HSCROLL, SB_PAGEDOWN, total.cx / (10 * cw) + total.cx / cw, 0},
        {WM_HSCROLL, SB_BOTTOM, total.cx - client.Width(), 0},
        {WM_HSCROLL, SB_LINEDOWN, total.cx - client.Width(), 0},
        {WM_VSCROLL, SB_PAGEDOWN, total.cx - client.Width(), total.cy / ch},
        {WM_HSCROLL, SB_TOP, 0, total.cy / ch},
        {WM_VSCROLL, SB_LINEUP, 0, total.cy / ch - total.cy / (10 * ch)},
        {WM_VSCROLL, SB_PAGEUP, 0, 0},
    };
    for (const Case& c : cases) {
        m_grid.SendMessage(c.message, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(CPoint(c.x, c.y), m_grid.ScrollPosition()) << c.code;
    }
    // Text that fits does not scroll.
    m_grid.SetGridSize(5, 2);
    // Five characters are narrower than the client area, so the furthest offset is 0 and the line
    // step has nowhere to go.
    m_grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(0, m_grid.ScrollPosition().x);
}

} // namespace
