// Use counts: SetUsed counts a use and dates it, and the frequently used
// units of a language come most used first, with their tagged text.
#include "../memory/memory_fixture.h"

#include <string>

#include "afx/datetime.h"
#include "dao/engine.h"
#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

class UsageTest : public MemoryTest {
protected:
    // A memory whose EN-US table has FormatString only when asked.
    void MakeMemory(bool withFormat)
    {
        m_path = CreateOpenMemory("usage");
        ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", withFormat ? 0x10 : 0), 1);
        m_withFormat = withFormat;
    }

    // One unit: its data row (plain text, and the tagged one in FormatString
    // when the table has it) and its aux row, last used on day 1.
    void AddUnit(int id, int noUsed, const std::string& plain, const std::string& tagged)
    {
        const std::string text = m_withFormat ? plain : tagged;
        std::string values = std::to_string(id) + ", 65001, 1, '" + text + "', " + std::to_string(noUsed) +
                             ", 0, 'x'";
        if (m_withFormat)
            values += ", '" + tagged + "'";
        RawExec(m_path, "INSERT INTO TMData_EN_US VALUES (" + values + ")");
        AddAux(id);
    }
    void AddAux(int id)
    {
        RawExec(m_path, "INSERT INTO TMAux_EN_US VALUES (" + std::to_string(id) + ", 1.0, 'a', 1.0, 1.0, 'a', 0, 0)");
    }

    std::string Column(const char* sql) const
    {
        const Rows rows = RawQuery(m_path, sql);
        return rows.empty() ? "<none>" : rows[0][0];
    }
    LONG SetUsed(LONG nTID, const char* lang)
    {
        Bstr code(lang);
        LONG retval = -1;
        EXPECT_EQ(m_tm->SetUsed(nTID, &code, &retval), S_OK);
        return retval;
    }

    struct Segment {
        int retval;
        LONG nTID;
        LONG nCodePage;
        std::string text;
    };
    Segment First(const char* lang, LONG nMin)
    {
        Bstr code(lang);
        Segment s{-1, -1, -1, ""};
        BSTR text = NULL;
        EXPECT_EQ(m_tm->GetFirstFRUSegment(&code, nMin, &s.nTID, &s.nCodePage, &text, &s.retval), S_OK);
        s.text = Take(text);
        return s;
    }
    Segment Next()
    {
        Segment s{-1, -1, -1, ""};
        BSTR text = NULL;
        BSTR lang = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(m_tm->GetNextFRUSegment(&s.nTID, &lang, &s.nCodePage, &text, &s.retval), S_OK);
        EXPECT_EQ(lang, nullptr);
        s.text = Take(text);
        return s;
    }

    std::string m_path;
    bool m_withFormat = false;
};

TEST_F(UsageTest, SetUsedCountsEachUseAndDatesTheLast)
{
    MakeMemory(false);
    AddUnit(1, 0, "house", "house");
    AddUnit(2, 4, "cat", "cat");
    // A unit that only the aux table holds.
    AddAux(3);

    SetUsed(1, "EN-US");
    // The file keeps dates to about a millisecond; a second of slack.
    const double before = COleDateTime::GetCurrentTime().m_dt - 1.0 / 86400;
    EXPECT_EQ(SetUsed(1, "EN-US"), 0);
    SetUsed(2, "EN-US");
    SetUsed(3, "EN-US");

    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US WHERE TranslationID = 1"), "2");
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US WHERE TranslationID = 2"), "5");
    EXPECT_GE(std::stod(Column("SELECT LastUsed FROM TMAux_EN_US WHERE TranslationID = 1")), before);
    EXPECT_GE(std::stod(Column("SELECT LastUsed FROM TMAux_EN_US WHERE TranslationID = 3")), before);
    EXPECT_EQ(Column("SELECT Count(*) FROM TMData_EN_US WHERE TranslationID = 3"), "0");
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(UsageTest, SetUsedIsSilentWhereItCannotCount)
{
    MakeMemory(false);
    AddUnit(1, 0, "house", "house");
    SetUsed(99, "EN-US"); // no such unit
    SetUsed(1, "FR");     // no such language
    SetUsed(1, "");
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US"), "0");
    EXPECT_EQ(Column("SELECT LastUsed FROM TMAux_EN_US"), "1.0");
    // After a refused language, the next call opens its tables again.
    SetUsed(1, "EN-US");
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US"), "1");

    m_tm->Close();
    EXPECT_EQ(SetUsed(1, "EN-US"), 0);
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US"), "1");
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(UsageTest, SetUsedThatCannotWriteLeavesTheUnitAndCountsLater)
{
    MakeMemory(false);
    AddUnit(1, 0, "house", "house");
    SetUsed(1, "EN-US");
    DaoSetWriteFault(1);
    SetUsed(1, "EN-US");
    DaoSetWriteFault(0);
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US"), "1");
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The tables the failed call held are of use again.
    SetUsed(1, "EN-US");
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US"), "2");
}

TEST_F(UsageTest, SetUsedWritesTheCountAndTheDateTogetherOrNeither)
{
    MakeMemory(false);
    AddUnit(1, 0, "house", "house");
    for (int k = 1; k <= 12; ++k) {
        const std::string countBefore = Column("SELECT NoUsed FROM TMData_EN_US");
        const std::string dateBefore = Column("SELECT LastUsed FROM TMAux_EN_US");
        DaoSetWriteFaultOnce(k);
        SetUsed(1, "EN-US");
        DaoSetWriteFault(0);
        const bool counted = Column("SELECT NoUsed FROM TMData_EN_US") != countBefore;
        const bool dated = Column("SELECT LastUsed FROM TMAux_EN_US") != dateBefore;
        EXPECT_EQ(counted, dated) << "write " << k << " failed";
    }
}

// While the client keeps the in-memory state between searches (as it does
// for applying a memory to a document), uses are written together; every
// one of them still reaches the file before any call that reads the counts,
// and when the memory closes.
TEST_F(UsageTest, UsesCountedTogetherReachTheFileBeforeOtherCallsAndOnClosing)
{
    MakeMemory(false);
    AddUnit(1, 0, "house", "house");
    AddUnit(2, 4, "cat", "cat");
    m_tm->SetOptions(TMOPT_KEEP_WORD_INDEX);
    const double before = COleDateTime::GetCurrentTime().m_dt - 1.0 / 86400;
    SetUsed(1, "EN-US");
    SetUsed(1, "EN-US");
    SetUsed(2, "EN-US");
    SetUsed(99, "EN-US"); // no such unit: the others still count
    SetUsed(1, "FR");     // no such language: likewise

    const Segment first = First("EN-US", 2);
    EXPECT_EQ(first.retval, 2);
    EXPECT_EQ(first.nTID, 2);
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US WHERE TranslationID = 1"), "2");
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US WHERE TranslationID = 2"), "5");
    EXPECT_GE(std::stod(Column("SELECT LastUsed FROM TMAux_EN_US WHERE TranslationID = 1")), before);

    SetUsed(1, "EN-US");
    m_tm->Close();
    EXPECT_EQ(Column("SELECT NoUsed FROM TMData_EN_US WHERE TranslationID = 1"), "3");
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The list works on either kind of data table: with FormatString it hands
// that out, without it the stored text, which then carries the tags.
class FrequentUnitsTest : public UsageTest, public testing::WithParamInterface<bool> {};

TEST_P(FrequentUnitsTest, MostUsedFirstThenByIdWithTheTaggedText)
{
    MakeMemory(GetParam());
    AddUnit(4, 2, "dog", "<b>dog</b>");
    AddUnit(2, 5, "cat", "<i>cat</i>");
    AddUnit(1, 0, "house", "house");
    AddUnit(3, 5, "tree", "tree\xC3\xA9");

    const Segment first = First("EN-US", 0);
    EXPECT_EQ(first.retval, 4);
    EXPECT_EQ(first.nTID, 2);
    EXPECT_EQ(first.nCodePage, 65001);
    EXPECT_EQ(first.text, "<i>cat</i>");
    const struct {
        LONG nTID;
        const char* text;
    } rest[] = {{3, "tree\xC3\xA9"}, {4, "<b>dog</b>"}, {1, "house"}};
    for (const auto& expected : rest) {
        const Segment s = Next();
        EXPECT_EQ(s.retval, 1);
        EXPECT_EQ(s.nTID, expected.nTID);
        EXPECT_EQ(s.text, expected.text);
    }
    const Segment end = Next();
    EXPECT_EQ(end.retval, 0);
    EXPECT_EQ(end.nTID, 0);
    EXPECT_EQ(end.text, "<null>");
    EXPECT_EQ(Next().retval, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
}

TEST_P(FrequentUnitsTest, MinimumFrequencyAndUsesCountedBySetUsed)
{
    MakeMemory(GetParam());
    AddUnit(1, 0, "house", "house");
    AddUnit(2, 1, "cat", "cat");
    AddUnit(3, 0, "dog", "dog");
    EXPECT_EQ(First("EN-US", 2).retval, 0);
    // No cursor was left: the walk ends without a message.
    EXPECT_EQ(Next().retval, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");

    SetUsed(3, "EN-US");
    SetUsed(3, "EN-US");
    SetUsed(2, "EN-US");
    const Segment first = First("EN-US", 2);
    EXPECT_EQ(first.retval, 2);
    EXPECT_EQ(first.nTID, 2); // two uses each: the lower id first
    EXPECT_EQ(Next().nTID, 3);
    EXPECT_EQ(Next().retval, 0);
}

INSTANTIATE_TEST_SUITE_P(DataTables, FrequentUnitsTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithFormatColumn" : "WithoutFormatColumn";
                         });

TEST_F(UsageTest, FrequentListRefusals)
{
    // Nothing open: the search message.
    Segment s = First("EN-US", 0);
    EXPECT_EQ(s.retval, 0);
    EXPECT_EQ(LastError(m_tm), "Search Failed : Unable to access translation memory");
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));

    MakeMemory(true);
    AddUnit(1, 3, "house", "house");
    m_boxes.Clear();
    EXPECT_EQ(First("", 0).retval, 0);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // A language without tables: the database error, and no cursor.
    s = First("FR", 0);
    EXPECT_EQ(s.retval, 0);
    EXPECT_EQ(s.text, "<null>");
    EXPECT_NE(LastError(m_tm), "<null>");
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);

    // A cursor whose memory went away.
    EXPECT_EQ(First("EN-US", 0).retval, 1);
    m_tm->Close();
    EXPECT_EQ(Next().retval, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
}

} // namespace
