// AddFilter, UpdateFilter, DeleteFilter, IsExistingFilter and GetFilter:
// filters stored with their conditions, read back, rewritten and removed.
#include <string>

#include <vector>

#include "../memory/memory_fixture.h"
#include "win/codepage.h"

using tmtest::Bstr;
using tmtest::Take;

namespace {

// Stores filters through the engine's calls and checks them from two sides: read back through
// GetFilter, and directly in the tables TMFilters and TMFilterCon. Record builds the condition
// lists, AllocUtf8 turns test texts into BSTRs that its caller must free, and Store, Get and
// ByName wrap the engine calls so that a test sees plain strings and one result. SetUp creates and
// opens a memory before each test. What the walking flags of Get return depends on the calls made
// before.
BSTR AllocUtf8(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(length > 0 ? length : 1), 0);
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    return SysAllocString(wide.data());
}

// Each of the six fields is closed by a TAB and the record by }@{, so lists are made by plain
// concatenation. The first record of kConditions is 0, 0, 1, NoUsed, >= and 5, each with its TAB,
// then }@{.
std::string Record(int nIndent, int bIsDate, int bIsAnd, const char* pszField, const char* pszOperation,
                   const char* pszValue)
{
    return std::to_string(nIndent) + "\t" + std::to_string(bIsDate) + "\t" + std::to_string(bIsAnd) + "\t" +
           pszField + "\t" + pszOperation + "\t" + pszValue + "\t}@{";
}

// retval starts at -1, which is neither of the results 0 and 1 the tests expect, so a call that
// never sets it is noticed.
struct FilterRow {
    LONG retval = -1;
    std::string name, source, sourceLang, target, targetLang, conditions;
};

class FilterTest : public tmtest::MemoryTest {
protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        m_path = CreateOpenMemory("filters");
        m_tm->SetOptions(0x1);
    }

    // NULL stands for a NULL BSTR.
    LONG Store(bool bUpdate, const char* pszName, const char* pszSource, const char* pszSLang,
               const char* pszTarget, const char* pszTLang, const char* pszConditions)
    {
        BSTR args[6] = {};
        const char* texts[6] = {pszName, pszSource, pszSLang, pszTarget, pszTLang, pszConditions};
        for (int i = 0; i < 6; ++i)
            args[i] = texts[i] != NULL ? AllocUtf8(texts[i]) : NULL;
        LONG retval = -1;
        if (bUpdate)
            m_tm->UpdateFilter(&args[0], &args[1], &args[2], &args[3], &args[4], &args[5], &retval);
        else
            m_tm->AddFilter(&args[0], &args[1], &args[2], &args[3], &args[4], &args[5], &retval);
        // SysFreeString accepts NULL, so arguments passed as NULL need no check.
        for (BSTR arg : args)
            SysFreeString(arg);
        return retval;
    }
    LONG Add(const char* pszName, const std::string& conditions = "", const char* pszSource = "red")
    {
        return Store(false, pszName, pszSource, "EN-US", "rot", "DE-CH", conditions.c_str());
    }

    // The strings start as NULL, so one the engine does not fill comes back as "<null>", distinct
    // from an empty text.
    FilterRow Get(LONG nFlags)
    {
        FilterRow row;
        BSTR name = NULL, source = NULL, sLang = NULL, target = NULL, tLang = NULL, conditions = NULL;
        m_tm->GetFilter(nFlags, &name, &source, &sLang, &target, &tLang, &conditions, &row.retval);
        row.name = Take(name);
        row.source = Take(source);
        row.sourceLang = Take(sLang);
        row.target = Take(target);
        row.targetLang = Take(tLang);
        row.conditions = Take(conditions);
        return row;
    }

    LONG ByName(bool bDelete, const char* pszName)
    {
        Bstr name(pszName);
        LONG retval = -1;
        if (bDelete)
            m_tm->DeleteFilter(&name, &retval);
        else
            m_tm->IsExistingFilter(&name, &retval);
        return retval;
    }

    std::string m_path;
};

// A number, a date and a text with a wildcard. The indents and the and/or flags differ between
// records, so a swapped column or a lost record shows in the comparison.
const std::string kConditions = Record(0, 0, 1, "NoUsed", ">=", "5") + Record(1, 1, 0, "Created", "=", "40000") +
                                Record(1, 0, 1, "ModifiedUserID", "LIKE", "ed*");

TEST_F(FilterTest, AFilterRoundTripsWithItsConditions)
{
    // In UTF-8 ö and ß take two bytes each, so größer is stored as the eight bytes 67 72 C3B6 C39F
    // 65 72 that the raw query below expects.
    ASSERT_EQ(Store(false, "Recent", "größer", "EN-US", "Straße", "DE-CH", kConditions.c_str()), 1)
        << LastError(m_tm);
    const FilterRow row = Get(0x1);
    EXPECT_EQ(row.retval, 1);
    EXPECT_EQ(row.name, "Recent");
    EXPECT_EQ(row.source, "größer");
    EXPECT_EQ(row.sourceLang, "EN-US");
    EXPECT_EQ(row.target, "Straße");
    EXPECT_EQ(row.targetLang, "DE-CH");
    EXPECT_EQ(row.conditions, kConditions);
    // Stored as UTF-8, with the code page said.
    EXPECT_EQ(tmtest::RawQuery(m_path, "SELECT hex(Source), SourceCP, TargetCP, HasConditions FROM TMFilters"),
              (tmtest::Rows{{"6772C3B6C39F6572", "65001", "65001", "1"}}));
}

TEST_F(FilterTest, ConditionsReadBackInTheirOrderAndNormalised)
{
    ASSERT_EQ(Add("Recent", kConditions), 1);
    // Rows written in another order, as another writer may have done.
    tmtest::RawExec(m_path, "CREATE TABLE Saved AS SELECT * FROM TMFilterCon; DELETE FROM TMFilterCon; "
                            "INSERT INTO TMFilterCon SELECT * FROM Saved ORDER BY ConditionID DESC; DROP TABLE Saved");
    // The rows now lie in descending ConditionID, so the same list can come back only if reading
    // orders them.
    EXPECT_EQ(Get(0x1).conditions, kConditions);

    // Booleans become 1 or 0, text after the last record end goes.
    ASSERT_EQ(Store(true, "Recent", "red", "EN-US", "rot", "DE-CH", "00\t7\t-3\tNoUsed\t>\t 05  \t}@{tail"), 1)
        << LastError(m_tm);
    // The indent 00 is read as the number 0, while the value stays text: " 05  " keeps its leading
    // space and zero and loses only the trailing spaces.
    EXPECT_EQ(Get(0x1).conditions, Record(0, 1, 1, "NoUsed", ">", " 05"));
}

TEST_F(FilterTest, NumbersFollowTheHighestInUse)
{
    ASSERT_EQ(Add("one"), 1);
    // With the table empty, numbering starts at 1 again, although that number was used before.
    tmtest::RawExec(m_path, "DELETE FROM TMFilters");
    ASSERT_EQ(Add("first again"), 1);
    ASSERT_EQ(Add("second"), 1);
    // This leaves 2 to 4 free, yet the next filter gets 5 + 1 = 6: gaps are not filled.
    tmtest::RawExec(m_path, "UPDATE TMFilters SET FilterID = 5 WHERE FilterID = 2");
    ASSERT_EQ(Add("sixth"), 1);
    EXPECT_EQ(tmtest::RawQuery(m_path, "SELECT FilterID, FilterName FROM TMFilters ORDER BY FilterID"),
              (tmtest::Rows{{"1", "first again"}, {"5", "second"}, {"6", "sixth"}}));
}

TEST_F(FilterTest, AListTheMemoryCannotApplyIsNotStored)
{
    EXPECT_EQ(Add("bad", Record(0, 0, 1, "TextString", "=", "x")), 0);
    EXPECT_NE(LastError(m_tm).find("unknown field"), std::string::npos);
    // A refused list must leave no filter row behind either, so the name has to stay unknown.
    EXPECT_EQ(ByName(false, "bad"), 0);
}

TEST_F(FilterTest, AFilterWhoseConditionsFailIsNotStored)
{
    // ConValue holds 255 characters: the database refuses the condition row.
    const std::string tooLong = Record(0, 0, 1, "CreatedUserID", "=", std::string(300, 'x').c_str());
    EXPECT_EQ(Add("long", tooLong), 0);
    EXPECT_NE(LastError(m_tm), "<null>");
    EXPECT_EQ(ByName(false, "long"), 0);
    // A filter and its conditions are stored together or not at all, so no condition row may stay
    // without its filter.
    EXPECT_EQ(tmtest::RawQuery(m_path, "SELECT COUNT(*) FROM TMFilterCon"), (tmtest::Rows{{"0"}}));
}

TEST_F(FilterTest, AFailedUpdateKeepsTheFilterAsItWas)
{
    ASSERT_EQ(Add("Recent", kConditions), 1);
    const std::string tooLong = Record(0, 0, 1, "CreatedUserID", "=", std::string(300, 'x').c_str());
    // Every text and language passed differs from the stored one, so a partly applied update would
    // show.
    EXPECT_EQ(Store(true, "Recent", "blue", "FR", "bleu", "EN-US", tooLong.c_str()), 0);
    const FilterRow row = Get(0x1);
    EXPECT_EQ(row.source, "red");
    EXPECT_EQ(row.sourceLang, "EN-US");
    EXPECT_EQ(row.conditions, kConditions);
}

TEST_F(FilterTest, AnUpdateKeepsATextNotPassedButNeverALanguage)
{
    ASSERT_EQ(Add("Recent", kConditions), 1);
    // A NULL source keeps "red", but a NULL language is stored as empty, and an empty target does
    // replace "rot". The empty condition list removes all condition rows, after which the
    // conditions read back as NULL.
    ASSERT_EQ(Store(true, "Recent", NULL, NULL, "", "DE-AT", ""), 1);
    const FilterRow row = Get(0x1);
    EXPECT_EQ(row.source, "red");
    EXPECT_EQ(row.sourceLang, "");
    EXPECT_EQ(row.target, "");
    EXPECT_EQ(row.targetLang, "DE-AT");
    EXPECT_EQ(row.conditions, "<null>");
    EXPECT_EQ(tmtest::RawQuery(m_path, "SELECT COUNT(*) FROM TMFilterCon"), (tmtest::Rows{{"0"}}));
    // An update of an unknown name returns 0.
    EXPECT_EQ(Store(true, "missing", "x", "EN-US", "y", "DE-CH", ""), 0);
}

TEST_F(FilterTest, WalksTheFilters)
{
    EXPECT_EQ(Get(0x2000).retval, 0); // no walk started
    ASSERT_EQ(Add("A"), 1);
    ASSERT_EQ(Add("B"), 1);
    // 0x1 starts the walk at A and 0x2000 steps on to B. One more step runs past the end and
    // returns 0 with null strings.
    EXPECT_EQ(Get(0x1).name, "A");
    EXPECT_EQ(Get(0x2000).name, "B");
    const FilterRow end = Get(0x2000);
    EXPECT_EQ(end.retval, 0);
    EXPECT_EQ(end.sourceLang, "<null>");
    // The walk can still be used after running past its end. These calls build on each other, so
    // their order matters; flags of 0 select no filter.
    EXPECT_EQ(Get(0x4000).name, "B");
    EXPECT_EQ(Get(0x1000).name, "A");
    EXPECT_EQ(Get(0x8000).name, "B");
    EXPECT_EQ(Get(0).retval, 0);
}

TEST_F(FilterTest, DeletesOneFilterOfAName)
{
    ASSERT_EQ(Add("twin", kConditions), 1);
    ASSERT_EQ(Add("twin", kConditions), 1);
    EXPECT_EQ(ByName(true, "twin"), 1);
    // The twins have the numbers 1 and 2. The first delete takes filter 1 with its conditions
    // only, the second takes the other, and the third finds nothing and returns 0.
    EXPECT_EQ(tmtest::RawQuery(m_path, "SELECT DISTINCT FilterID FROM TMFilterCon"), (tmtest::Rows{{"2"}}));
    EXPECT_EQ(ByName(false, "twin"), 1);
    EXPECT_EQ(ByName(true, "twin"), 1);
    EXPECT_EQ(ByName(false, "twin"), 0);
    EXPECT_EQ(ByName(true, "twin"), 0);
}

TEST_F(FilterTest, AnEmptyNameNeedsNoMemory)
{
    m_tm->Close();
    EXPECT_EQ(ByName(true, ""), 0);
    EXPECT_EQ(ByName(false, ""), 0);
    // Checked before Add, which does need the memory and replaces the last error with its own
    // text.
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_EQ(Add("x"), 0);
    EXPECT_EQ(LastError(m_tm), "Unable to open translation memory");
}

} // namespace
