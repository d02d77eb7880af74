// Linked faces: text of a script the view's font lacks is shaped, measured,
// broken into lines and painted in a face that has the script's letters.
// One image a script is saved under the build tree
// (screenshots/fontlink_*.png) for a person to look at.
#include "scribe_test_view.h"

#include "mlang/mlang.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct LinkSample {
    const char* name;
    QFontDatabase::WritingSystem system;
    std::u16string text;
    bool linked;  // the Latin font lacks the script's letters
    BYTE sid;     // the multi-language component's script
    BYTE charset; // of the code page of the script's language; DEFAULT_CHARSET when it has none
};

const LinkSample kSamples[] = {
    {"latin", QFontDatabase::Latin, u"Save the translation before you close the file", false, sidLatin,
     ANSI_CHARSET},
    {"devanagari", QFontDatabase::Devanagari,
     u"\u0905\u0928\u0941\u0935\u093E\u0926 \u0915\u094B \u0938\u0939\u0947\u091C\u0947\u0902 \u0914\u0930 "
     u"\u092B\u093C\u093E\u0907\u0932 \u092C\u0902\u0926 \u0915\u0930\u0947\u0902",
     true, sidDevanagari, DEFAULT_CHARSET},
    {"thai", QFontDatabase::Thai,
     u"\u0E1A\u0E31\u0E19\u0E17\u0E36\u0E01\u0E01\u0E32\u0E23\u0E41\u0E1B\u0E25\u0E01\u0E48\u0E2D\u0E19"
     u"\u0E1B\u0E34\u0E14\u0E44\u0E1F\u0E25\u0E4C",
     true, sidThai, THAI_CHARSET},
    {"cjk", QFontDatabase::SimplifiedChinese,
     u"\u4FDD\u5B58\u7FFB\u8BD1\u540E\u5173\u95ED\u6587\u4EF6\u3002\u7FFB\u8BD1\u8BB0\u5FC6\u5E93\u7684"
     u"\u5339\u914D\u7387\u5F88\u9AD8",
     true, sidHan, CHINESEBIG5_CHARSET},
};

int InkRight(const QImage& image, const QRect& box)
{
    int right = -1;
    const QRect area = box.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); y++)
        for (int x = area.left(); x <= area.right(); x++)
            if (qGray(image.pixel(x, y)) < 128 && x > right)
                right = x;
    return right;
}

// How many of the run's characters a font of lf has.
int CoveredBy(TestScribeView& view, const LOGFONTA& lf, CSItem* run)
{
    HFONT font = ::CreateFontIndirectA(&lf);
    const int covered = view.GetInRangeChars(view.DC(), font, run);
    ::DeleteObject(font);
    return covered;
}

// A machine without a face for the sample's script cannot link to one: the
// sample is left out, and the run says so.
bool FaceInstalledFor(const LinkSample& sample)
{
    if (!QFontDatabase::families(sample.system).isEmpty())
        return true;
    std::printf("no font for %s installed: not checked\n", sample.name);
    return false;
}

std::string FaceOfRunFont(TestScribeView& view, CSItem* run)
{
    view.SelectFont(view.DC(), run);
    LOGFONTA lf{};
    ::GetObjectA(::GetCurrentObject(view.DC()->GetSafeHdc(), OBJ_FONT), sizeof lf, &lf);
    return lf.lfFaceName;
}

} // namespace

TEST(FontLinking, HelpersFindTheScriptAndAFaceThatHasItsLetters)
{
    for (const LinkSample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        if (!FaceInstalledFor(sample))
            continue;
        TestScribeView view("Liberation Sans", -20);
        view.AddText(1, sample.text);
        std::unique_ptr<CSegUniData> ud(view.LayOut(1, 2000));
        ASSERT_FALSE(RunsOf(*ud).empty());
        CSItem* run = RunsOf(*ud).front();
        ASSERT_EQ(run->m_cChars, (int)sample.text.size());

        BYTE charset = DEFAULT_CHARSET;
        EXPECT_EQ(view.GetSid(run, &charset), sample.sid);
        EXPECT_EQ(charset, sample.charset);

        // The view's face has the run's ASCII characters (the spaces
        // between words) and none of another script's letters.
        const int ascii =
            (int)std::count_if(sample.text.begin(), sample.text.end(), [](char16_t c) { return c < 0x80; });
        EXPECT_EQ(CoveredBy(view, view.m_lf, run), ascii);

        // The recommended face and the covering face have every character.
        LOGFONTA fallback{};
        ASSERT_TRUE(view.FallbackFont(view.DC(), view.m_lf, fallback, run));
        EXPECT_EQ(fallback.lfCharSet, sample.charset);
        EXPECT_EQ(CoveredBy(view, fallback, run), run->m_cChars) << fallback.lfFaceName;
        LOGFONTA lf = view.m_lf;
        LOGFONTA covering{};
        ASSERT_TRUE(view.FindInRangeFont(view.DC(), lf, NULL, run, covering));
        EXPECT_EQ(CoveredBy(view, covering, run), run->m_cChars) << covering.lfFaceName;
        EXPECT_EQ(view.m_nBestCover, run->m_cChars);
        EXPECT_EQ(covering.lfHeight, view.m_lf.lfHeight);

        // The layout shows a linked run in the covering face.
        EXPECT_EQ(run->m_wFontKey != 0, sample.linked);
        if (sample.linked) {
            EXPECT_EQ(FaceOfRunFont(view, run), covering.lfFaceName);
        }

        // A view made while the multi-language component is missing has
        // helpers that find nothing.
        SetMultiLanguageAvailable(false);
        TestScribeView alone("Liberation Sans", -20);
        SetMultiLanguageAvailable(true);
        EXPECT_EQ(alone.m_pFontLink, nullptr);
        EXPECT_EQ(alone.GetSid(run, NULL), 0);
        EXPECT_FALSE(alone.FallbackFont(alone.DC(), view.m_lf, fallback, run));
        lf = view.m_lf;
        EXPECT_FALSE(alone.FindInRangeFont(alone.DC(), lf, NULL, run, covering));
        EXPECT_EQ(CoveredBy(alone, covering, run), 0);
    }
}

TEST(FontLinking, TextOfAScriptTheFontLacksIsShownInALinkedFace)
{
    for (const LinkSample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        if (!FaceInstalledFor(sample))
            continue;
        TestScribeView view("Liberation Sans", -20);
        view.AddText(1, sample.text);
        view.Paint(1, 1, 600);
        view.SaveImage((std::string("fontlink_") + sample.name).c_str());
        CSegUniData* ud = view.FindSegUData(1, NULL);
        ASSERT_NE(ud, nullptr);
        int laidOutRight = 0;
        int top = 0;
        for (CSItem* run : RunsOf(*ud)) {
            // Every character has a glyph of the face the run is shaped in,
            // and the run is shaped as its own script.
            EXPECT_FALSE(run->m_bMissingGlyphs);
            EXPECT_EQ(run->m_sa.eScript, run->m_nScript);
            for (int g = 0; g < run->m_cGlyphs; g++)
                EXPECT_NE(run->m_pwGlyphs[g], 0) << g;
            EXPECT_EQ(run->m_wFontKey != 0, sample.linked);
            laidOutRight = std::max(laidOutRight, (int)run->m_x + run->m_nWidth);
            top = (int)run->m_y;
        }
        // The ink ends where the measured widths do.
        const int inkRight = InkRight(view.Image(), QRect(0, top, 640, view.m_nCharHeight));
        EXPECT_NEAR(inkRight + 1, laidOutRight, 3);

        // Broken at a narrow width, each line's runs fit it, and the caret
        // positions of a linked run come from the widths it was shaped with.
        std::unique_ptr<CSegUniData> narrow(view.LayOut(1, 120));
        POSITION pos = narrow->m_pLines->GetHeadPosition();
        EXPECT_GT(narrow->m_pLines->GetCount(), 1);
        while (pos != NULL) {
            CSLineItem* line = narrow->m_pLines->GetNext(pos);
            int width = 0;
            POSITION run = line->m_posFirst;
            for (int i = 0; i < line->m_nRuns && run != NULL; i++) {
                const CSItem& item = narrow->m_pRuns->GetNext(run);
                EXPECT_FALSE(item.m_bMissingGlyphs);
                width += item.m_nWidth;
            }
            // A line's trailing space may stand past the edge.
            EXPECT_LE(width, 120 + 8);
        }
        for (CSItem* run : RunsOf(*narrow)) {
            int x = 0;
            ASSERT_EQ(ScriptCPtoX(run->m_cChars - 1, TRUE, run->m_cChars, run->m_cGlyphs, run->m_pwLogClust,
                                  run->m_psva, run->m_piAdvance, &run->m_sa, &x),
                      S_OK);
            EXPECT_EQ(x, run->m_nWidth);
        }
    }
}
