// Laying out and drawing tagged texts in mixed scripts: wrapping, alignment
// by the language's code page, markup fonts, links, the placeholder, and
// where carets and hits fall. Pictures go to screenshots/ in the build tree.
#include "termbase/ui/uniscribetext.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"
#include "termbase/tbstylefont.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// Lays out tagged text on an off-screen bitmap and checks the result twice over: in the lines and
// items the renderer exposes, and in the pixels it paints. A Text object sets up a renderer and
// runs its layout on construction, so a test can read the lines at once and paints only when it
// needs pixels. Text that is changed afterwards needs another Layout before Paint. Line and item
// rectangles are relative to the corner of the layout rectangle, so pixel checks add that corner.
constexpr long kEnglish = 0x0409;
constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 320;

class Canvas {
public:
    Canvas()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(kCanvasWidth, kCanvasHeight, 1, 32, nullptr);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        // A bitmap created without initial bits has undefined content, and the ink checks treat
        // whatever is not pure white as drawn.
        m_dc.FillSolidRect(0, 0, kCanvasWidth, kCanvasHeight, RGB(255, 255, 255));
    }
    // The bitmap member is destroyed before the device context, so it has to be selected out
    // first; a bitmap still selected into a context cannot be deleted properly.
    ~Canvas() { m_dc.SelectObject(m_pOld); }

    CDC* DC() { return &m_dc; }
    COLORREF Pixel(int x, int y) const { return ::GetPixel(m_dc.GetSafeHdc(), x, y); }

    // Colours other than white inside the rectangle.
    std::set<COLORREF> InkIn(const RECT& r) const
    {
        std::set<COLORREF> inks;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                if (Pixel(x, y) != RGB(255, 255, 255))
                    inks.insert(Pixel(x, y));
        return inks;
    }

    bool HasInk(const RECT& r) const { return !InkIn(r).empty(); }

    void Save(const char* name) const
    {
        const std::filesystem::path folder =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
        std::filesystem::create_directories(folder);
        QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
        for (int y = 0; y < kCanvasHeight; y++)
            for (int x = 0; x < kCanvasWidth; x++) {
                const COLORREF c = Pixel(x, y);
                // COLORREF keeps red in its lowest byte while QRgb keeps blue there, so the
                // channels are taken apart and packed again; a plain copy would swap red and blue.
                image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        image.save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
    }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

// A renderer set up the way the controls do it.
struct Text {
    // Layout comes last because it works from the code page, face, rectangle and text set before
    // it. The language stays English for every text, so differences in alignment come from the
    // code page alone.
    Text(const char16_t* tagged, int codePage, RECT rect, Canvas& canvas, const char* face = nullptr)
    {
        renderer.SetCodePage(codePage, 0);
        if (face != nullptr)
            renderer.SetFaceName(face); // as a language's own font style does
        renderer.SetRect(rect);
        renderer.SetText(tagged, kEnglish);
        renderer.Layout(canvas.DC());
    }
    CUniscribeText renderer;
};

class UniscribeTextTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts on a white canvas.
    Canvas canvas;
};

TEST_F(UniscribeTextTest, EmptyTextIsOneLineWithOneEmptyItemAndShowsThePlaceholder)
{
    Text text(u"", 1252, RECT{10, 10, 310, 40}, canvas);
    ASSERT_EQ(1u, text.renderer.GetLines().size());
    ASSERT_EQ(1u, text.renderer.GetLines()[0]->m_Items.size());
    EXPECT_EQ(0, text.renderer.GetLines()[0]->m_Items[0]->m_Count);
    // A line without characters still has a height, which also gives the placeholder band below
    // its size.
    EXPECT_GT(text.renderer.GetLineHeight(), 0);

    text.renderer.Paint(canvas.DC(), nullptr, FALSE, -1, TRUE);
    canvas.Save("tbcontrols_placeholder");
    const RECT band{10, 10, 310, 10 + text.renderer.GetLineHeight()};
    EXPECT_TRUE(canvas.InkIn(band).count(RGB(128, 128, 128)) > 0) << "the grey placeholder is drawn";
}

TEST_F(UniscribeTextTest, PlaceholderOnlyForOneEmptyRunAndNotAtOrigin)
{
    Text atOrigin(u"", 1252, RECT{10, 10, 310, 40}, canvas);
    atOrigin.renderer.Paint(canvas.DC(), nullptr, TRUE, -1, TRUE);
    Text twoEmpty(u"", 1252, RECT{10, 60, 310, 90}, canvas);
    // The constructor already parsed one empty run. This call adds a second without clearing the
    // first, and two empty runs no longer count as an empty text that gets the placeholder.
    twoEmpty.renderer.ParseTaggedText(u"", kEnglish);
    twoEmpty.renderer.Layout(canvas.DC());
    twoEmpty.renderer.Paint(canvas.DC(), nullptr, FALSE, -1, TRUE);
    // One look at the whole canvas covers both paints, since neither may leave a mark.
    EXPECT_FALSE(canvas.HasInk(RECT{0, 0, kCanvasWidth, kCanvasHeight}));
}

TEST_F(UniscribeTextTest, TextOfOnlyTagsHasNoLines)
{
    Text text(u"<B></B>", 1252, RECT{0, 0, 300, 40}, canvas);
    // Unlike an empty string, which yields one empty line, tags with nothing between them yield
    // none. Code that reads the first line has to check for this case.
    EXPECT_TRUE(text.renderer.GetLines().empty());
    EXPECT_EQ(0, text.renderer.GetHeight());
}

TEST_F(UniscribeTextTest, RightToLeftCodePagesAlignRightAndOthersLeft)
{
    CUniscribeText fresh;
    EXPECT_EQ(kAlignRight, fresh.GetAlignment()) << "flush right until the code page is known";

    Text hebrew(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", 1255, RECT{0, 0, 300, 40}, canvas);
    Text arabic(u"\u0645\u0631\u062D\u0628\u0627", 1256, RECT{0, 0, 300, 40}, canvas);
    Text latin(u"hello", 1252, RECT{0, 0, 300, 40}, canvas);
    EXPECT_EQ(300, hebrew.renderer.GetLines()[0]->m_Rect.right);
    EXPECT_EQ(300, arabic.renderer.GetLines()[0]->m_Rect.right);
    EXPECT_EQ(0, latin.renderer.GetLines()[0]->m_Rect.left);
    // The line's rectangle hugs its text and does not span the full width, so its left and right
    // edges show the alignment.
    EXPECT_LT(latin.renderer.GetLines()[0]->m_Rect.right, 300);
}

TEST_F(UniscribeTextTest, WordsWrapWholeAndAWordWiderThanTheLineIsCut)
{
    Text words(u"alpha beta gamma delta epsilon", 1252, RECT{0, 0, 90, 200}, canvas);
    ASSERT_GT(words.renderer.GetLines().size(), 1u);
    for (const auto& line : words.renderer.GetLines()) {
        EXPECT_LE(line->m_Rect.right, 90);
        const CScriptItem& first = *line->m_Items.front();
        // In "alpha beta gamma" a line beginning at gamma has m_Start 11, and character 10 is the
        // space, which stays with the line before. A start of 0 has no character in front of it to
        // look at.
        if (first.m_Start > 0) {
            EXPECT_EQ(u' ', first.m_pRun->m_Text[first.m_Start - 1]) << "a line starts at a word";
        }
    }

    Text word(u"supercalifragilistic", 1252, RECT{0, 0, 60, 200}, canvas);
    ASSERT_GT(word.renderer.GetLines().size(), 1u);
    EXPECT_GT(word.renderer.GetLines()[0]->m_Rect.right, 40) << "cut where the line is full";

    // Not even one letter fits in a width of 1. Taking one character per line anyway is what lets
    // the layout move on to the end of the text.
    Text sliver(u"WW", 1252, RECT{0, 0, 1, 200}, canvas);
    ASSERT_EQ(2u, sliver.renderer.GetLines().size()) << "each line still takes its first character";
}

TEST_F(UniscribeTextTest, CaretAtAWrapIsAtTheStartOfTheNextLineAndAtTheEndOnTheLastLine)
{
    Text text(u"alpha beta gamma", 1252, RECT{0, 0, 70, 200}, canvas);
    const auto& lines = text.renderer.GetLines();
    ASSERT_GE(lines.size(), 2u);
    const CScriptItem& second = *lines[1]->m_Items.front();
    CScriptItem* item = nullptr;
    int offset = -1;
    int lineIndex = -1;
    text.renderer.FindItem(second.m_RunPos, second.m_Start, item, offset, nullptr, &lineIndex);
    EXPECT_EQ(1, lineIndex);
    EXPECT_EQ(0, offset);
    EXPECT_EQ(lines[1]->m_Rect.left, item->GetCaretPoint(offset, FALSE).x);

    // The position after the last character has no following line to move to, so it stays on the
    // last line with the caret at its right edge. The whole text is one run, so the run's length
    // is the end of the text.
    const int end = second.m_pRun->m_Text.GetLength();
    text.renderer.FindItem(second.m_RunPos, end, item, offset, nullptr, &lineIndex);
    EXPECT_EQ(static_cast<int>(lines.size()) - 1, lineIndex);
    EXPECT_EQ(lines.back()->m_Rect.right, item->GetCaretPoint(offset, FALSE).x);
}

TEST_F(UniscribeTextTest, MarkupPicksFontsLinksAreBlueAndShowTheLinkCursor)
{
    Text text(u"plain <B>bold</B> <A=3:1>link</A> <B><I><U>all</U></I></B>", 1252, RECT{20, 20, 460, 60}, canvas);
    text.renderer.Paint(canvas.DC(), nullptr, FALSE, -1, FALSE);
    canvas.Save("tbcontrols_markup");
    const auto& items = text.renderer.GetLines()[0]->m_Items;
    const CScriptItem* link = nullptr;
    const CScriptItem* plain = nullptr;
    for (const auto& item : items) {
        // The spaces between the tags form plain items of a single character. Asking for more than
        // one character picks the opening word instead.
        if (item->m_Link)
            link = item.get();
        else if (item->m_Flags == 0 && item->m_Count > 1)
            plain = item.get();
    }
    ASSERT_NE(nullptr, link);
    ASSERT_NE(nullptr, plain);
    const RECT linkArea{20 + link->m_Rect.left, 20 + link->m_Rect.top, 20 + link->m_Rect.right,
                        20 + link->m_Rect.bottom};
    bool blue = false;
    // Smoothing blends the blue with the white ground, so a range is accepted in place of one
    // exact colour.
    for (COLORREF c : canvas.InkIn(linkArea))
        blue = blue || (GetBValue(c) > 128 && GetRValue(c) < 100 && GetGValue(c) < 100);
    EXPECT_TRUE(blue) << "a link is drawn in blue";

    const int midY = 20 + link->m_Rect.top + 2;
    EXPECT_EQ(CUniscribeText::Cursor::Link, text.renderer.UpdateCursor(20 + link->m_Rect.left + 1, midY));
    EXPECT_EQ(CUniscribeText::Cursor::Unchanged, text.renderer.UpdateCursor(20 + plain->m_Rect.left + 1, midY));
    // This x is inside the rectangle, which ends at 460, but to the right of the text, so the
    // plain arrow is expected.
    EXPECT_EQ(CUniscribeText::Cursor::Arrow, text.renderer.UpdateCursor(455, midY));

    // The same word bold is wider than plain.
    Text plainWord(u"Width", 1252, RECT{0, 0, 400, 40}, canvas);
    Text boldWord(u"<B>Width</B>", 1252, RECT{0, 0, 400, 40}, canvas);
    EXPECT_GT(boldWord.renderer.GetLines()[0]->m_Items[0]->m_Width,
              plainWord.renderer.GetLines()[0]->m_Items[0]->m_Width);
}

TEST_F(UniscribeTextTest, MixedScriptsSplitIntoItemsAndPaint)
{
    Text text(u"Term \u6F22\u5B57\u306E\u6587 <I>\u05E9\u05DC\u05D5\u05DD</I> \u0645\u0631\u062D\u0628\u0627 end", 1252,
              RECT{10, 100, 470, 160}, canvas);
    text.renderer.Paint(canvas.DC(), nullptr, FALSE, -1, FALSE);
    Text hebrew(u"\u05E9\u05DC\u05D5\u05DD <B>\u05E2\u05D5\u05DC\u05DD</B> 42", 1255, RECT{10, 180, 470, 220}, canvas);
    hebrew.renderer.Paint(canvas.DC(), nullptr, FALSE, -1, FALSE);
    // These 26 characters contain no space, so in a width of 160 the lines can only break between
    // characters.
    Text cjk(u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3092\u3053\u3053\u3067\u6298\u308A\u8FD4\u3057\u307E\u3059\u3002"
             u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059\u3002",
             932, RECT{10, 230, 170, 320}, canvas, "Noto Sans CJK JP");
    cjk.renderer.Paint(canvas.DC(), nullptr, FALSE, -1, FALSE);
    Text arabic(u"\u0645\u0631\u062D\u0628\u0627 <U>\u0628\u0643\u0645</U> 2026", 1256, RECT{200, 230, 470, 270}, canvas,
                "Noto Sans Arabic");
    arabic.renderer.Paint(canvas.DC(), nullptr, FALSE, -1, FALSE);
    canvas.Save("tbcontrols_scripts");

    // Items split at a change of script and also at a change of markup, so the italic Hebrew word
    // is separate from the space after it.
    EXPECT_GE(text.renderer.GetLines()[0]->m_Items.size(), 6u) << "Latin, CJK, Hebrew and Arabic items";
    EXPECT_TRUE(canvas.HasInk(RECT{10, 100, 470, 100 + text.renderer.GetLineHeight()}));
    EXPECT_GT(cjk.renderer.GetLines().size(), 1u) << "CJK text wraps between characters";
}

} // namespace
