// The daily cache of the multi-language component's code pages.
#include "textcore/cpcatalogue.h"

#include "cache_file.h"
#include "afx/file.h"
#include "win/mlang.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <cstring>

namespace {

// Page 59999 is not among the static rows, so finding it in a built table shows that the cache was
// read, and its absence shows that the cache was passed over. The three names end up in
// lpszCharset[0] to [2].
const CacheRecord kMarker = {59999, 1, "Marker page", "x-marker", "x-marker-header", "x-marker-body"};

// Walks the rows up to the one with a null description, which ends the table. The result points
// into the table itself, so a caller can also look at the neighbouring rows.
const CodePageEntry* Entry(const CodePageEntry* table, UINT codePage)
{
    for (const CodePageEntry* e = table; e->lpszDescription != NULL; ++e) {
        if (e->uiCodePage == codePage)
            return e;
    }
    return nullptr;
}

// Leaves out the closing row, so a table without merged pages gives 83.
int CountEntries(const CodePageEntry* table)
{
    int n = 0;
    while (table[n].lpszDescription != NULL)
        ++n;
    return n;
}

class MLangCache : public testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name goes into the path, so no two tests of this fixture meet in one
        // cache file.
        m_path = TestFolder() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + "-mlang.tmp";
    }
    // Runs after failed assertions too, so the test that switches the component off cannot spoil
    // the ones after it.
    void TearDown() override { SetMultiLanguageAvailable(true); }

    // The table lives as long as the test.
    CodePageEntry* Build()
    {
        // Growing the vector moves only the owning pointers, not the arrays, so tables returned
        // earlier stay valid.
        m_tables.emplace_back(BuildCodePageTable(m_path.c_str()));
        return m_tables.back().get();
    }

    std::string m_path;
    std::vector<std::unique_ptr<CodePageEntry[]>> m_tables;
};

TEST_F(MLangCache, OfTodayIsReadAndMerged)
{
    // The second argument is the record count that the bytes announce. It is given apart from the
    // list so that a test can make the two disagree.
    const std::string bytes = CacheBytes({kMarker}, 1);
    WriteCacheFile(m_path, bytes, time(NULL));

    CodePageEntry* table = Build();

    const CodePageEntry* marker = Entry(table, 59999);
    // Must be an ASSERT, as the lines below dereference the row.
    ASSERT_NE(nullptr, marker);
    EXPECT_STREQ("Marker page", marker->lpszDescription);
    EXPECT_STREQ("x-marker", marker->lpszCharset[0]);
    EXPECT_STREQ("x-marker-header", marker->lpszCharset[1]);
    EXPECT_STREQ("x-marker-body", marker->lpszCharset[2]);
    EXPECT_EQ(nullptr, marker->lpszCharset[3]);
    EXPECT_EQ(1, marker->bGDICharset);
    EXPECT_STREQ("", marker->lpszLanguages);
    EXPECT_EQ(0u, marker->dwMask);
    EXPECT_EQ(84, CountEntries(table)); // the 83 static rows and the marker
    // Both neighbours are checked because the table is ordered by code page: the marker has to be
    // merged between two rows, not appended after the last one.
    EXPECT_LT(marker[-1].uiCodePage, 59999u);
    EXPECT_GT(marker[1].uiCodePage, 59999u);
    EXPECT_EQ(bytes, ReadFileBytes(m_path)); // not rewritten
}

TEST_F(MLangCache, OfYesterdayIsRebuiltAndStampedToday)
{
    const time_t now = time(NULL);
    // Going back exactly 24 hours lands on the previous UTC day at any time of day, so this does
    // not depend on when the test runs.
    WriteCacheFile(m_path, CacheBytes({kMarker}, 1), now - 24 * 60 * 60);

    CodePageEntry* table = Build();

    EXPECT_EQ(nullptr, Entry(table, 59999));
    const std::string rewritten = ReadFileBytes(m_path);
    ASSERT_GE(rewritten.size(), 2u);
    // The count is stored low byte first: 0x2C 0x01 gives 0x2C | 0x100 = 300. Without the casts a
    // byte from 0x80 up could be sign-extended and set all the higher bits.
    const unsigned count = (unsigned char)rewritten[0] | (unsigned char)rewritten[1] << 8;
    EXPECT_GT(count, 0u); // the component's own list
    EXPECT_EQ(std::string::npos, rewritten.find("Marker page"));
    EXPECT_TRUE(SameUtcDay(ModificationTime(m_path), time(NULL)));
    EXPECT_GT(CountEntries(table), 83);
}

TEST_F(MLangCache, MissingIsWritten)
{
    CodePageEntry* table = Build();
    // Two bytes would be a bare count, so a larger file has at least some record data.
    EXPECT_GT(ReadFileBytes(m_path).size(), 2u);
    EXPECT_TRUE(SameUtcDay(ModificationTime(m_path), time(NULL)));
    EXPECT_NE(nullptr, Entry(table, 1252));
}

TEST_F(MLangCache, DamagedOfTodayKeepsRecordsBeforeTheDamage)
{
    const CacheRecord second = {59998, 1, "Second page", "x-second", "", ""};
    std::string bytes = CacheBytes({kMarker, second}, 3);
    bytes.resize(bytes.size() - 5); // the second record is cut short, the third missing
    WriteCacheFile(m_path, bytes, time(NULL));

    CodePageEntry* table = Build();

    EXPECT_NE(nullptr, Entry(table, 59999));
    EXPECT_EQ(nullptr, Entry(table, 59998));
    EXPECT_EQ(84, CountEntries(table));
    EXPECT_EQ(bytes, ReadFileBytes(m_path)); // not rebuilt before tomorrow
}

TEST_F(MLangCache, WithoutTheComponentAnEmptyCacheIsWritten)
{
    // The cache file is missing as well, so neither source can add a row to the static ones.
    SetMultiLanguageAvailable(false);

    CodePageEntry* table = Build();

    EXPECT_EQ(83, CountEntries(table));
    // The explicit length is needed, since a string made from the literal alone would end at its
    // first zero byte and be empty. The two bytes are a count of 0 with no records after it.
    EXPECT_EQ(std::string("\0\0", 2), ReadFileBytes(m_path));
    EXPECT_TRUE(SameUtcDay(ModificationTime(m_path), time(NULL)));
}

TEST_F(MLangCache, AnotherDescriptionReplacesOnlyTheDescription)
{
    // Every field but the code page differs from the static row, so any field wrongly taken over
    // would show below. The charset 7, for instance, must not replace the row's 0.
    WriteCacheFile(m_path, CacheBytes({{1252, 7, "Western (other)", "x-web", "x-header", "x-body"}}, 1), time(NULL));

    CodePageEntry* table = Build();

    const CodePageEntry* latin1 = Entry(table, 1252);
    ASSERT_NE(nullptr, latin1);
    EXPECT_STREQ("Western (other)", latin1->lpszDescription);
    EXPECT_STREQ("ISO_8859-1:1987", latin1->lpszCharset[0]);
    EXPECT_STREQ("windows-1252", latin1->lpszCharset[1]);
    EXPECT_STREQ("csISOLatin1", latin1->lpszCharset[9]);
    EXPECT_EQ(0, latin1->bGDICharset);
    EXPECT_STREQ("", latin1->lpszLanguages);
    EXPECT_EQ(1u, latin1->dwMask);
    // A page already in the table is merged into its row and does not get a second one.
    EXPECT_EQ(83, CountEntries(table));
}

TEST_F(MLangCache, UnwritableStillMergesTheComponentsList)
{
    // The folder does not exist, so the file can be neither read nor created. More than 83 rows
    // then means that the list came straight from the component.
    m_path = TestFolder() + "/no-such-folder/mlang.tmp";

    CodePageEntry* table = Build();

    EXPECT_GT(CountEntries(table), 83);
}

TEST_F(MLangCache, BusyIsSkippedForTheRun)
{
    const std::string bytes = CacheBytes({kMarker}, 1);
    // The old stamp would normally cause a rebuild, so unchanged bytes at the end show that the
    // busy file was left alone.
    WriteCacheFile(m_path, bytes, time(NULL) - 24 * 60 * 60);
    // Has to stay open until Build returns, since it is the exclusive share mode that makes the
    // cache busy.
    CFile holder(m_path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);

    CodePageEntry* table = Build();

    EXPECT_GT(CountEntries(table), 83);
    EXPECT_EQ(nullptr, Entry(table, 59999));
    EXPECT_EQ(bytes, ReadFileBytes(m_path));
}

TEST(MLangCachePath, LiesBesideTheModuleOrAboveItsFiltersFolder)
{
    // A last folder named "filters" in any letter case is dropped from the path. A longer name
    // that merely ends in it, or a "filters" higher up, changes nothing.
    struct Case {
        const char* modulePath;
        const char* cachePath;
    } cases[] = {
        {"/opt/zef/bin/K63Subst", "/opt/zef/bin/mlang.tmp"},
        {"/opt/Zef/Bin/K63Subst", "/opt/Zef/Bin/mlang.tmp"},   // the folder keeps its case
        {"/opt/zef/filters/libxy.so", "/opt/zef/mlang.tmp"},
        {"/opt/zef/Filters/libxy.so", "/opt/zef/mlang.tmp"},
        {"/opt/myfilters/libxy.so", "/opt/myfilters/mlang.tmp"}, // only a whole folder name
        {"/opt/filters/sub/libxy.so", "/opt/filters/sub/mlang.tmp"},
        {"/K63Subst", "/mlang.tmp"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.cachePath, GetMLangCachePath(c.modulePath)) << c.modulePath;
}

} // namespace
