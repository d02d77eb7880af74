// Shaping, placing, widths, caret positions and drawing through the device.
#include "usp_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Holds one font and one cache for each script under test. A cache keeps the data of the font it
// was first filled with, so a font must be used with its own cache. Google Test builds a new
// fixture object for each test, so the caches start out null.
class ShapeTest : public ::testing::Test {
protected:
    // The handles are addresses of FakeDC objects, which the installed functions know how to read,
    // so this must come before the first shaping call.
    void SetUp() override { FakeDC::Install(); }
    void TearDown() override
    {
        // The loop goes over addresses because ScriptFreeCache takes a pointer to the cache. It
        // also passes the caches that a test left null.
        for (SCRIPT_CACHE* cache : {&latin, &cjk, &arabic, &hebrew, &thai})
            ScriptFreeCache(cache);
    }
    // Returns the analysis of the first item, so the text must not be empty and should be of one
    // script and direction. The level is the paragraph's, not the run's: Hebrew at paragraph level
    // 0 still comes out at level 1.
    SCRIPT_ANALYSIS AnalysisOf(const std::u16string& text, int level = 0)
    {
        return Itemize(text, level)[0].a;
    }
    FakeDC latinDc{"Liberation Sans", -16};
    FakeDC cjkDc{"Noto Sans CJK JP", -16};
    FakeDC arabicDc{"Noto Sans Arabic", -16};
    FakeDC hebrewDc{"Noto Sans Hebrew", -16};
    FakeDC thaiDc{"Noto Sans Thai", -16};
    SCRIPT_CACHE latin = nullptr, cjk = nullptr, arabic = nullptr, hebrew = nullptr, thai = nullptr;
};

TEST_F(ShapeTest, EmptyCacheWithoutDeviceContextIsPending)
{
    const std::u16string text = u"abc";
    WORD glyphs[8], clusters[3];
    SCRIPT_VISATTR attrs[8];
    int count = 0;
    SCRIPT_ANALYSIS sa = AnalysisOf(text);
    // With neither a filled cache nor a device context there is no font to read, and E_PENDING
    // asks the caller to try again with a context.
    EXPECT_EQ(ScriptShape(nullptr, &latin, text.data(), 3, 8, &sa, glyphs, clusters, attrs, &count), E_PENDING);
    EXPECT_EQ(ScriptShape(latinDc.Handle(), &latin, text.data(), 3, 8, &sa, glyphs, clusters, attrs, &count), S_OK);
    // Once filled, the cache needs no device context.
    EXPECT_EQ(ScriptShape(nullptr, &latin, text.data(), 3, 8, &sa, glyphs, clusters, attrs, &count), S_OK);
    // Three letters need three glyphs and there is room for two.
    EXPECT_EQ(ScriptShape(nullptr, &latin, text.data(), 3, 2, &sa, glyphs, clusters, attrs, &count),
              E_OUTOFMEMORY);
}

TEST_F(ShapeTest, LatinRunHasOneGlyphACharacterAndAWidth)
{
    const ShapedRun run = Shape(latinDc.Handle(), &latin, u"Hello", AnalysisOf(u"Hello"));
    ASSERT_EQ(run.hr, S_OK);
    ASSERT_EQ(run.glyphs.size(), 5u);
    EXPECT_EQ(run.clusters, (std::vector<WORD>{0, 1, 2, 3, 4}));
    // At a height of 16 pixels the bounds allow an average of 4 to 12 pixels a letter, so the test
    // does not hang on exact font metrics.
    EXPECT_GT(run.width, 20);
    EXPECT_LT(run.width, 60);
    // The width comes from the ABC sums of ScriptPlace and the advances from its array, so this
    // compares two results of the same call.
    EXPECT_EQ(run.width, std::accumulate(run.advances.begin(), run.advances.end(), 0));
    for (WORD g : run.glyphs)
        EXPECT_NE(g, 0);
}

// A character that the font lacks does not make shaping fail. The call returns S_OK, and the
// caller finds the gap by comparing glyphs with wgDefault.
TEST_F(ShapeTest, MissingGlyphIsGlyphZero)
{
    const std::u16string text = u"\u6771\u4EAC";
    const ShapedRun run = Shape(latinDc.Handle(), &latin, text, AnalysisOf(text));
    ASSERT_EQ(run.hr, S_OK);
    SCRIPT_FONTPROPERTIES props{};
    props.cBytes = sizeof props;
    // The null context works here because the Shape call above has filled the cache. The
    // structure's size has to be set before the call.
    ASSERT_EQ(ScriptGetFontProperties(nullptr, &latin, &props), S_OK);
    EXPECT_EQ(props.wgDefault, 0);
    EXPECT_EQ(run.glyphs, (std::vector<WORD>{0, 0}));
    const ShapedRun found = Shape(cjkDc.Handle(), &cjk, text, AnalysisOf(text));
    EXPECT_NE(found.glyphs[0], 0);
    EXPECT_NE(found.glyphs[1], 0);
}

TEST_F(ShapeTest, RightToLeftGlyphsAreInVisualOrder)
{
    const std::u16string text = u"\u05E9\u05DC\u05D5\u05DD"; // shin lamed vav final-mem
    // The paragraph level is 0, yet the Hebrew item has level 1, and that is what turns the glyphs
    // round. Character 0 maps to glyph 3, the last from the left.
    const ShapedRun run = Shape(hebrewDc.Handle(), &hebrew, text, AnalysisOf(text));
    ASSERT_EQ(run.glyphs.size(), 4u);
    // The first character is drawn rightmost.
    EXPECT_EQ(run.clusters, (std::vector<WORD>{3, 2, 1, 0}));
}

// The link flags stand for neighbours outside the run, so one letter can take a joined form
// without them in the text. The flags add up in linked: first only the following letter joins,
// which gives the initial form, then both sides do, which gives the medial form.
TEST_F(ShapeTest, ArabicJoiningFormsFollowTheLinkFlags)
{
    const std::u16string beh = u"\u0628";
    const SCRIPT_ANALYSIS sa = AnalysisOf(beh, 1);
    const ShapedRun alone = Shape(arabicDc.Handle(), &arabic, beh, sa);
    SCRIPT_ANALYSIS linked = sa;
    linked.fLinkAfter = 1;
    const ShapedRun initial = Shape(arabicDc.Handle(), &arabic, beh, linked);
    linked.fLinkBefore = 1;
    const ShapedRun medial = Shape(arabicDc.Handle(), &arabic, beh, linked);
    ASSERT_EQ(alone.glyphs.size(), 1u);
    EXPECT_NE(alone.glyphs[0], initial.glyphs[0]);
    EXPECT_NE(initial.glyphs[0], medial.glyphs[0]);
}

TEST_F(ShapeTest, UndefinedScriptMapsCharactersOneByOne)
{
    const std::u16string text = u"\u0644\u0627"; // lam alef: a ligature when shaped
    SCRIPT_ANALYSIS sa = AnalysisOf(text, 1);
    const ShapedRun shaped = Shape(arabicDc.Handle(), &arabic, text, sa);
    EXPECT_EQ(shaped.glyphs.size(), 1u);
    EXPECT_EQ(shaped.clusters, (std::vector<WORD>{0, 0}));
    // SCRIPT_UNDEFINED turns shaping off, so the same two characters give two glyphs where the
    // ligature gave one.
    sa.eScript = SCRIPT_UNDEFINED;
    const ShapedRun plain = Shape(arabicDc.Handle(), &arabic, text, sa);
    EXPECT_EQ(plain.glyphs.size(), 2u);
}

// The two letters form one ligature glyph, so its advance must be split between them. An odd
// advance cannot be halved in whole pixels: 9 would become 4 and 5, hence the allowed difference
// of 1, while the sum must stay exact.
TEST_F(ShapeTest, LogicalWidthsShareAClusterAmongItsCharacters)
{
    const std::u16string text = u"\u0644\u0627";
    const ShapedRun run = Shape(arabicDc.Handle(), &arabic, text, AnalysisOf(text, 1));
    int widths[2];
    ASSERT_EQ(ScriptGetLogicalWidths(&run.sa, 2, (int)run.glyphs.size(), run.advances.data(), run.clusters.data(),
                                     run.attrs.data(), widths),
              S_OK);
    EXPECT_EQ(widths[0] + widths[1], run.width);
    EXPECT_LE(std::abs(widths[0] - widths[1]), 1);
}

// Caret x of every character edge and back, in runs of several scripts.
TEST_F(ShapeTest, CaretAndHitTestRoundTrip)
{
    struct Case {
        const char* name;
        FakeDC* dc;
        SCRIPT_CACHE* cache;
        std::u16string text;
        // The paragraph level, also used below as the direction of the run: 0 for left to right, 1
        // for right to left.
        int level;
    };
    const Case cases[] = {
        {"latin", &latinDc, &latin, u"Caret here", 0},
        {"cjk", &cjkDc, &cjk, u"\u6771\u4EAC\u90FD\u306E", 0},
        {"hebrew", &hebrewDc, &hebrew, u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", 1},
        {"arabic", &arabicDc, &arabic, u"\u0645\u0631\u062D\u0628\u0627", 1},
        {"thai", &thaiDc, &thai, u"\u0E20\u0E32\u0E29\u0E32", 0},
    };
    for (const Case& c : cases) {
        const ShapedRun run = Shape(c.dc->Handle(), c.cache, c.text, AnalysisOf(c.text, c.level));
        ASSERT_EQ(run.hr, S_OK) << c.name;
        const int n = (int)c.text.size();
        const int glyphs = (int)run.glyphs.size();
        // Marks that there is no earlier edge to compare with yet.
        int previous = -1;
        for (int cp = 0; cp < n; cp++) {
            int x = 0;
            ASSERT_EQ(ScriptCPtoX(cp, FALSE, n, glyphs, run.clusters.data(), run.attrs.data(), run.advances.data(),
                                  &run.sa, &x),
                      S_OK);
            // Leading edges move away from the run's start in reading order.
            if (previous >= 0) {
                // In a right-to-left run the first character's leading edge is at the right end,
                // so x falls as cp grows. Equal values are allowed, for characters without a width
                // of their own.
                EXPECT_TRUE(c.level ? x <= previous : x >= previous) << c.name << " " << cp;
            }
            previous = x;
            int width = 0;
            // TRUE asks for the trailing edge. When it equals the leading edge, the character
            // covers no pixel.
            ScriptCPtoX(cp, TRUE, n, glyphs, run.clusters.data(), run.attrs.data(), run.advances.data(), &run.sa,
                        &width);
            if (width == x)
                continue; // a character of no width of its own cannot be hit
            // A point just inside the leading edge hits the character's leading half.
            const int inside = c.level ? x - 1 : x;
            // Start values that differ from the expected answers, so a call that leaves them unset
            // fails the checks.
            int hit = -2;
            int trailing = -1;
            ASSERT_EQ(ScriptXtoCP(inside, n, glyphs, run.clusters.data(), run.attrs.data(), run.advances.data(),
                                  &run.sa, &hit, &trailing),
                      S_OK);
            EXPECT_EQ(hit, cp) << c.name;
            EXPECT_EQ(trailing, 0) << c.name;
        }
        int cp = 0;
        int trailing = 0;
        // A point before the start of the run in reading order gives -1. For right-to-left text
        // that side is the right one, so the point is beyond the width.
        ScriptXtoCP(c.level ? run.width + 5 : -5, n, glyphs, run.clusters.data(), run.attrs.data(),
                    run.advances.data(), &run.sa, &cp, &trailing);
        EXPECT_EQ(cp, -1) << c.name;
        // Past the end in reading order the answer is the character count, one more than the last
        // index.
        ScriptXtoCP(c.level ? -5 : run.width + 5, n, glyphs, run.clusters.data(), run.attrs.data(),
                    run.advances.data(), &run.sa, &cp, &trailing);
        EXPECT_EQ(cp, n) << c.name;
    }
}

TEST_F(ShapeTest, TextOutDrawsThroughTheDevice)
{
    const ShapedRun run = Shape(latinDc.Handle(), &latin, u"Hi", AnalysisOf(u"Hi"));
    // The advances and offsets of the Shape call are passed on as they are. The fake device keeps
    // a copy of the glyphs of each drawn run, so one call must leave one entry.
    ASSERT_EQ(ScriptTextOut(latinDc.Handle(), &latin, 0, 0, 0, nullptr, &run.sa, nullptr, 0, run.glyphs.data(),
                            (int)run.glyphs.size(), run.advances.data(), nullptr, run.offsets.data()),
              S_OK);
    ASSERT_EQ(latinDc.drawn.size(), 1u);
    EXPECT_EQ(latinDc.drawn[0], run.glyphs);
}

TEST_F(ShapeTest, StringAnalysisMeasuresAndHitTestsAMixedLine)
{
    const std::u16string text = u"ab \u05E9\u05DC\u05D5\u05DD cd";
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    // The -1 says that the text is Unicode. SSA_FALLBACK lets the Hebrew part use another font
    // than the Latin one of the context.
    ASSERT_EQ(ScriptStringAnalyse(latinDc.Handle(), text.data(), (int)text.size(), 0, -1, SSA_GLYPHS | SSA_FALLBACK,
                                  0, nullptr, nullptr, nullptr, nullptr, nullptr, &ssa),
              S_OK);
    std::vector<int> widths(text.size());
    ScriptStringGetLogicalWidths(ssa, widths.data());
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), ScriptString_pSize(ssa)->cx);
    // Covers both ends of a direction change: 0 and 1 lie in the first Latin part, 4 is the second
    // Hebrew letter and 8 the c after it.
    for (int cp : {0, 1, 4, 8}) {
        int x = 0;
        ScriptStringCPtoX(ssa, cp, FALSE, &x);
        int hit = 0;
        int trailing = 0;
        // The Hebrew letters are at 3 to 6. There the point inside the character is one pixel left
        // of the leading edge, as in the single-run test.
        const bool rtl = cp >= 3 && cp <= 6;
        ScriptStringXtoCP(ssa, rtl ? x - 1 : x, &hit, &trailing);
        EXPECT_EQ(hit, cp);
    }
    EXPECT_EQ(ScriptStringFree(&ssa), S_OK);
    EXPECT_EQ(ssa, nullptr);
}

TEST_F(ShapeTest, AFontOfAScriptsCharacterSetFindsAFaceWithItsLetters)
{
    // The Latin face has no Hebrew letters: as named it shapes to the empty
    // glyph; with the Hebrew character set another face takes its place.
    FakeDC named{"Noto Sans", -16};
    FakeDC withCharSet{"Noto Sans", -16};
    withCharSet.desc.charSet = 177; // HEBREW_CHARSET
    // The two fonts differ only in their character set, so a shared cache would give the second
    // the face of the first. These caches are local, so the test frees them itself; TearDown does
    // not know them.
    SCRIPT_CACHE namedCache = nullptr, charSetCache = nullptr;
    const std::u16string shalom = u"\u05e9\u05dc\u05d5\u05dd";
    const ShapedRun plain = Shape(named.Handle(), &namedCache, shalom, AnalysisOf(shalom, 1));
    const ShapedRun hebrewRun = Shape(withCharSet.Handle(), &charSetCache, shalom, AnalysisOf(shalom, 1));
    ASSERT_EQ(S_OK, hebrewRun.hr);
    // An empty result counts as 1, so it fails the check instead of being indexed.
    EXPECT_EQ(0, plain.glyphs.empty() ? 1 : plain.glyphs[0]);
    for (WORD glyph : hebrewRun.glyphs)
        EXPECT_NE(0, glyph);
    ScriptFreeCache(&namedCache);
    ScriptFreeCache(&charSetCache);
}

// Needs no fixture, as the family lookup takes the font description itself and no device context
// or cache.
TEST(FontFaces, FamiliesAndGenericNamesResolveToInstalledFaces)
{
    struct Case {
        const char* face;
        const char* family; // null: any installed family
    };
    const Case cases[] = {
        {"Liberation Sans", "Liberation Sans"},
        {"Liberation Serif", "Liberation Serif"},
        {"Noto Sans CJK JP", "Noto Sans CJK JP"},
        {"Noto Sans Arabic", "Noto Sans Arabic"},
        {"sans-serif", nullptr},
        {"monospace", nullptr},
    };
    for (const Case& c : cases) {
        UspFontDesc desc;
        std::strncpy(desc.face, c.face, sizeof desc.face - 1);
        char family[64] = {};
        ASSERT_TRUE(UspResolveFamily(desc, family, sizeof family)) << c.face;
        if (c.family != nullptr)
            EXPECT_STREQ(family, c.family);
        else
            EXPECT_NE(family[0], '\0') << c.face;
    }
    // By the Windows convention a negative height is the character height and a positive one the
    // cell height, which includes leading, so 20 gives a smaller size, 16. Height 0 takes the
    // default, 13.
    EXPECT_EQ(UspPixelSize(-16), 16);
    EXPECT_EQ(UspPixelSize(0), 13);
    EXPECT_EQ(UspPixelSize(20), 16);
}

} // namespace
