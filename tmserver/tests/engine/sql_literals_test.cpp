// The literals and names the engine writes into its SQL texts.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "object/tmdaoengine.h"
#include "textcore/zefconv.h"

namespace {

// Pins the exact strings the engine puts into its SQL texts, from quoted values and numbers to
// table names and filled placeholders, and the BSTRs it makes from texts in a code page. The
// fixture builds an engine and its field types, and no test opens a memory. Most results are
// compared with fixed strings; the last test also takes expected values from
// zefMultiByteToWideChar.
class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_tm = new CTMDaoEngine;
        m_tm->BuildFieldTypes();
    }
    void TearDown() override { m_tm->Release(); }

    CTMDaoEngine* m_tm = NULL;
};

TEST_F(EngineTest, LiteralsStandForTheirValueOnly)
{
    struct Case {
        const char* value;
        const char* literal;
    };
    // Doubling each inner double quote is the only change to a value, so x" OR "1"="1 stays one
    // literal. Single quotes, semicolons and hyphens pass as they are.
    const Case texts[] = {
        {"Unknown", "\"Unknown\""},
        {" ", "\" \""},
        {"", "\"\""},
        {"He said \"hi\"", "\"He said \"\"hi\"\"\""},
        {"x\" OR \"1\"=\"1", "\"x\"\" OR \"\"1\"\"=\"\"1\""},
        {"'; DROP TABLE TMSource; --", "\"'; DROP TABLE TMSource; --\""},
    };
    for (const Case& c : texts)
        EXPECT_STREQ(m_tm->SqlText(c.value), c.literal) << c.value;

    // Numbers and ready literals get no quotes, so SQL reads them as values and not as texts.
    EXPECT_STREQ(m_tm->SqlLong(-5), "-5");
    EXPECT_STREQ(m_tm->SqlLong(2147483647L), "2147483647");
    EXPECT_STREQ(m_tm->SqlLiteral("TRUE"), "TRUE");
    EXPECT_STREQ(m_tm->SqlDateText("366"), "366");
}

TEST_F(EngineTest, DoublesHaveSixDecimalsAndAFullStop)
{
    // A comma separates values in SQL, so the decimal mark has to be a full stop whatever the
    // locale.
    EXPECT_STREQ(m_tm->SqlDouble(36526.5), "36526.500000");
    EXPECT_STREQ(m_tm->SqlDouble(366), "366.000000");
    EXPECT_STREQ(m_tm->SqlDouble(-0.25), "-0.250000");
    EXPECT_STREQ(m_tm->SqlDouble(1.0 / 3), "0.333333");
}

// Fault: writing a date set the whole process to the "C" locale and left it
// there, under the program the server runs in.
TEST_F(EngineTest, WritingADateLeavesTheProcessLocale)
{
    // setlocale returns NULL if the system lacks C.UTF-8, and the locale in force is then the one
    // to compare with. A locale other than "C" is wanted because a switch to "C" would not show
    // under "C" itself.
    const std::string before = std::setlocale(LC_ALL, "C.UTF-8") != NULL ? "C.UTF-8" : std::setlocale(LC_ALL, NULL);
    m_tm->SqlDouble(45000.75);
    EXPECT_EQ(std::setlocale(LC_ALL, NULL), before);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST_F(EngineTest, TableNamesTurnOnlyTheFirstHyphen)
{
    struct Case {
        const char* code;
        const char* data;
        const char* aux;
        const char* index;
    };
    // In zh-Hant-TW the second hyphen stays, so such a table name needs the square brackets of
    // SqlTableName inside an SQL text.
    const Case cases[] = {
        {"EN-US", "TMData_EN_US", "TMAux_EN_US", "TMIndex_EN_US"},
        {"zh-Hant-TW", "TMData_zh_Hant-TW", "TMAux_zh_Hant-TW", "TMIndex_zh_Hant-TW"},
        {"DE", "TMData_DE", "TMAux_DE", "TMIndex_DE"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(m_tm->DataTableName(c.code), c.data);
        EXPECT_STREQ(m_tm->AuxTableName(c.code), c.aux);
        EXPECT_STREQ(m_tm->IndexTableName(c.code), c.index);
    }
}

TEST_F(EngineTest, PlaceholdersAreReplacedWhereverTheyStand)
{
    CString sql = "SELECT %s1.TranslationID FROM %s1 INNER JOIN %s2 ON %s1.X = %s2.X %s5";
    // %s5 has to go first, because its text brings in another %s1. The next call then replaces
    // that one along with the three already there.
    CTMEngine::ReplacePlaceholder(sql, "%s5", "WHERE %s1.TranslationID IN (1)");
    CTMEngine::ReplacePlaceholder(sql, "%s1", CTMEngine::SqlTableName("TMData_EN_US"));
    CTMEngine::ReplacePlaceholder(sql, "%s2", CTMEngine::SqlTableName("TMData_DE"));
    EXPECT_STREQ(sql, "SELECT [TMData_EN_US].TranslationID FROM [TMData_EN_US] INNER JOIN [TMData_DE] ON "
                      "[TMData_EN_US].X = [TMData_DE].X WHERE [TMData_EN_US].TranslationID IN (1)");
}

TEST_F(EngineTest, TextsComeBackAsBSTRs)
{
    // The literal is split before the "e" because a hex escape swallows every hex digit that
    // follows it.
    BSTR text = CTMEngine::TextToBSTR("Stra\xC3\x9F" "e", 65001);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"Stra\u00DFe");
    SysFreeString(text);

    BSTR empty = CTMEngine::TextToBSTR("", 65001);
    ASSERT_NE(empty, nullptr) << "an empty text is an empty string, not none";
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

// The text is converted in one pass into a buffer of its byte size: every
// code page must come back as measuring the text first gives it.
TEST_F(EngineTest, TextsOfEveryWidthComeBackWhole)
{
    struct Case {
        const char* text;
        UINT nCodePage;
    };
    const Case cases[] = {
        {"\xF0\x9F\x98\x80 a\xE2\x82\xAC", 65001}, // a pair of units from four bytes, one from three
        {"caf\xC3\xA9", 65001},
        {"bad \xC3 and \xFF", 65001},                  // broken sequences
        {"\x80 \xE9t\xE9", 1252},
        {"x", 65001},
    };
    for (const Case& c : cases) {
        // With -1 as the input length the count includes the closing zero, so "x" gives 2 and even
        // an empty text would give 1.
        const int length = zefMultiByteToWideChar(c.nCodePage, 0, c.text, -1, NULL, 0);
        ASSERT_GT(length, 0) << c.text;
        std::vector<WCHAR> expected(static_cast<size_t>(length));
        zefMultiByteToWideChar(c.nCodePage, 0, c.text, -1, expected.data(), length);
        BSTR text = CTMEngine::TextToBSTR(c.text, c.nCodePage);
        ASSERT_NE(text, nullptr) << c.text;
        // The BSTR is compared over its own length, so units left over from a buffer sized in
        // bytes would show: the "caf" text has five bytes but only four units.
        EXPECT_EQ(std::u16string(text, SysStringLen(text)), std::u16string(expected.data())) << c.text;
        SysFreeString(text);
    }
    BSTR pair = CTMEngine::TextToBSTR("\xF0\x9F\x98\x80", 65001);
    EXPECT_EQ(std::u16string(pair, SysStringLen(pair)), u"\U0001F600");
    SysFreeString(pair);
}

} // namespace
