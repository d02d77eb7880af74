// The duplicates of a language pair: units whose source text repeats an
// earlier unit's, both translated, grouped under the earliest in the order
// of the IndexString index and walked group by group.
#include "../memory/memory_fixture.h"

#include <string>
#include <vector>

#include "afx/coll_list.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

using namespace tmtest;

// Takes the duplicate pairs by statement, as an engine without table
// cursors does.
class StatementEngine : public ProbeEngine {
public:
    // The qualified call goes straight to the CTMEngine implementation and passes over whatever
    // ProbeEngine supplies for this step.
    void LoadDuplicateSet(CStringList& workList) override { CTMEngine::LoadDuplicateSet(workList); }
};

// One id links the rows of a unit in all its tables. The index text goes into the source row only;
// a NULL translation means that the target tables get no row.
struct Unit {
    int id;
    const char* source;
    const char* index;
    const char* translation; // NULL: none
};

// Rows go in in this order, which is the index order of equal values; ids
// are deliberately not.
const Unit kUnits[] = {
    {5, "The house", "house the", "Das Haus"},
    {3, "The house", "house the", "Das Haus!"},
    {2, "the house", "house the", "das Haus"}, // differs in case: a text of its own
    {8, "The house", "house the", "Das Haus."},
    {9, "the house", "house the", "das Haus?"},
    {10, "A cat", "a cat", "Eine Katze"},
    {11, "A cat", "a cat", NULL}, // no translation: takes no part
    {12, "Dog", "dog", NULL},    // nor does a head without one
    {13, "Dog", "dog", "Hund"},
    {14, "Dog", "dog", "Hund!"},
    {20, "<b>Tag</b>", "tag", "Etikett"},
    {21, "Tag", "tag", "Schild"},
    {30, "Single", "single", "Einzeln"},
};

// The walk: group, member and the unit expected there (0: none).
struct Selection {
    LONG group;
    LONG member;
    LONG nTID;
};
// Member 0 is the head, the earliest unit of its text in index order: 5 leads "The house" although
// 3 is the lower id. Unit 12 has no translation, so 13 heads the "Dog" group. An id of 0 marks a
// step past the last member, past the last group, or into group 0, since groups count from 1.
const Selection kWalk[] = {
    {1, 0, 2}, {1, 1, 9}, {1, 2, 0},                // groups follow the heads' ids
    {2, 0, 5}, {2, 1, 3}, {2, 2, 8}, {2, 3, 0},     // members by id too
    {3, 0, 13}, {3, 1, 14}, {4, 0, 0}, {0, 0, 0},
};

// The numbers start at -1, so an output that the engine leaves unwritten cannot pass for the 0
// that a miss must give.
struct Row {
    LONG retval = -1;
    LONG nTID = -1;
    LONG nSCodePage = -1;
    LONG nTCodePage = -1;
    LONG nNoUsed = -1;
    double dCreated = -1;
    double dLastUsed = -1;
    double dLastModified = -1;
    std::string source, translation, createdBy, modifiedBy, sourceName;
};

class DuplicatesTest : public MemoryTest, public testing::WithParamInterface<bool> {
protected:
    // The base SetUp has to run first, because it provides the engine that is released here. The
    // replacement must be in place before a test opens a memory, as the open memory belongs to the
    // engine in use.
    void SetUp() override
    {
        MemoryTest::SetUp();
        if (GetParam()) {
            m_tm->Release();
            m_tm = new StatementEngine;
        }
    }

    void MakeMemory()
    {
        // The tables must exist before the raw inserts below, and a failed ASSERT leaves only this
        // helper, not the test that called it.
        m_path = CreateOpenMemory("duplicates");
        ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", 0), 1);
        ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "DE", 0), 1);
        RawExec(m_path, "INSERT INTO TMSource VALUES (1, 'manual.doc')");
        for (const Unit& unit : kUnits) {
            const std::string id = std::to_string(unit.id);
            RawExec(m_path, "INSERT INTO TMData_EN_US VALUES (" + id + ", 65001, 2, '" + unit.source + "', 0, 0, '" +
                                unit.index + "')");
            // Dates and users of the source side differ from those written for the translation, so
            // a row read from the wrong side is noticed.
            RawExec(m_path, "INSERT INTO TMAux_EN_US VALUES (" + id + ", 1.0, 'src', 1.0, 1.0, 'src', 0, 1)");
            if (unit.translation == NULL)
                continue;
            // The use count is set to the unit's id, which makes it different in each row: unit 8
            // must report 8. The index text is 'x' throughout, so in the reversed direction only
            // the texts themselves can keep the units apart.
            RawExec(m_path, "INSERT INTO TMData_DE VALUES (" + id + ", 65001, 2, '" + unit.translation + "', " + id +
                                ", 0, 'x')");
            RawExec(m_path, "INSERT INTO TMAux_DE VALUES (" + id + ", 2.5, 'anna', 3.5, 4.5, 'bert', 0, 1)");
        }
    }

    // The call returns S_OK in any case checked here; the number of groups found comes back
    // through retval.
    LONG Select(const char* source, const char* target)
    {
        Bstr s(source);
        Bstr t(target);
        LONG retval = -1;
        EXPECT_EQ(m_tm->SelectDuplicates(&s, &t, &retval), S_OK);
        return retval;
    }

    // A miss is also S_OK and shows only in retval. The texts arrive in the order source,
    // translation, creator, modifier, source file, and Take turns a NULL among them into "<null>".
    Row Get(LONG group, LONG member)
    {
        Row r;
        BSTR texts[5] = {NULL, NULL, NULL, NULL, NULL};
        EXPECT_EQ(m_tm->GetSelectedDuplicate(group, member, &r.nTID, &r.nSCodePage, &texts[0], &r.nTCodePage,
                                             &texts[1], &r.nNoUsed, &r.dCreated, &texts[2], &r.dLastUsed,
                                             &r.dLastModified, &texts[3], &texts[4], &r.retval),
                  S_OK);
        r.source = Take(texts[0]);
        r.translation = Take(texts[1]);
        r.createdBy = Take(texts[2]);
        r.modifiedBy = Take(texts[3]);
        r.sourceName = Take(texts[4]);
        return r;
    }

    std::string m_path;
};

TEST_P(DuplicatesTest, GroupsInOrderWithTheirRows)
{
    MakeMemory();
    EXPECT_EQ(Select("EN-US", "DE"), 3);
    for (const Selection& s : kWalk) {
        const Row row = Get(s.group, s.member);
        EXPECT_EQ(row.nTID, s.nTID) << s.group << "/" << s.member;
        EXPECT_EQ(row.retval, s.nTID != 0 ? 1 : 0) << s.group << "/" << s.member;
    }
    // The walk has stepped past the ends several times by now, and none of these misses may count
    // as an error.
    EXPECT_EQ(LastError(m_tm), "<null>");

    // A member's full row: the source text, then the translation with its
    // use count, dates and users.
    const Row row = Get(2, 2);
    EXPECT_EQ(row.nSCodePage, 65001);
    EXPECT_EQ(row.source, "The house");
    EXPECT_EQ(row.nTCodePage, 65001);
    EXPECT_EQ(row.translation, "Das Haus.");
    EXPECT_EQ(row.nNoUsed, 8);
    EXPECT_DOUBLE_EQ(row.dCreated, 2.5);
    EXPECT_DOUBLE_EQ(row.dLastUsed, 3.5);
    EXPECT_DOUBLE_EQ(row.dLastModified, 4.5);
    EXPECT_EQ(row.createdBy, "anna");
    EXPECT_EQ(row.modifiedBy, "bert");
    EXPECT_EQ(row.sourceName, "manual.doc");

    // Out of the walk: nothing, and every output emptied.
    const Row none = Get(9, 0);
    EXPECT_EQ(none.retval, 0);
    EXPECT_EQ(none.nTID, 0);
    EXPECT_EQ(none.nNoUsed, 0);
    EXPECT_EQ(none.dCreated, 0);
    EXPECT_EQ(none.source, "<null>");
    EXPECT_EQ(none.sourceName, "<null>");
}

TEST_P(DuplicatesTest, NextSelectionReplacesTheList)
{
    MakeMemory();
    ASSERT_EQ(Select("EN-US", "DE"), 3);
    // Reversed, the German texts all differ.
    EXPECT_EQ(Select("DE", "EN-US"), 0);
    // Group 1 existed in the first selection, so finding nothing here shows that an empty result
    // also discards the earlier list.
    EXPECT_EQ(Get(1, 0).retval, 0);
}

// Both ways of loading the pairs have to give the same groups in the same order, so each test runs
// once with either engine.
INSTANTIATE_TEST_SUITE_P(Loaders, DuplicatesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByStatement" : "ByTableCursor";
                         });

class DuplicateEdgesTest : public MemoryTest {};

TEST_F(DuplicateEdgesTest, UnitWithoutSourceFileRowIsNotReturned)
{
    const std::string path = CreateOpenMemory("duplicates");
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", 0), 1);
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "DE", 0), 1);
    for (const char* id : {"1", "2"}) {
        RawExec(path, std::string("INSERT INTO TMData_EN_US VALUES (") + id + ", 65001, 1, 'Yes', 0, 0, 'yes')");
        RawExec(path, std::string("INSERT INTO TMData_DE VALUES (") + id + ", 65001, 1, 'Ja', 0, 0, 'ja')");
        // A source-file id that TMSource does not hold.
        RawExec(path, std::string("INSERT INTO TMAux_DE VALUES (") + id + ", 1.0, 'a', 1.0, 1.0, 'a', 0, 5)");
    }
    Bstr source("EN-US");
    Bstr target("DE");
    LONG groups = -1;
    m_tm->SelectDuplicates(&source, &target, &groups);
    ASSERT_EQ(groups, 1);
    LONG retval = -1, nTID = -1, nCP = -1, nTCP = -1, nUsed = -1;
    double d1 = -1, d2 = -1, d3 = -1;
    BSTR b[5] = {NULL, NULL, NULL, NULL, NULL};
    // Member 1 is the second unit of the group: it is in the list, yet it is answered like a miss,
    // with id 0 and no text.
    m_tm->GetSelectedDuplicate(1, 1, &nTID, &nCP, &b[0], &nTCP, &b[1], &nUsed, &d1, &b[2], &d2, &d3, &b[3], &b[4],
                               &retval);
    EXPECT_EQ(retval, 0);
    EXPECT_EQ(nTID, 0);
    EXPECT_EQ(b[0], nullptr);
}

TEST_F(DuplicateEdgesTest, FailuresAreReported)
{
    Bstr source("EN-US");
    Bstr target("DE");
    LONG retval = -1;
    // Nothing open.
    m_tm->SelectDuplicates(&source, &target, &retval);
    EXPECT_EQ(retval, 0);
    EXPECT_EQ(LastError(m_tm), "Search Failed : Unable to access translation memory");
    LONG nTID = -1, nCP = -1, nTCP = -1, nUsed = -1;
    double d1 = -1, d2 = -1, d3 = -1;
    BSTR b[5] = {NULL, NULL, NULL, NULL, NULL};
    m_tm->GetSelectedDuplicate(1, 0, &nTID, &nCP, &b[0], &nTCP, &b[1], &nUsed, &d1, &b[2], &d2, &d3, &b[3], &b[4],
                               &retval);
    EXPECT_EQ(retval, 0);
    EXPECT_EQ(LastError(m_tm), "Search Failed : Unable to access translation memory");

    // A language without tables: the database error.
    CreateOpenMemory("duplicates");
    // Earlier message boxes are dropped, so the count of 1 below belongs to this failed selection
    // alone.
    m_boxes.Clear();
    m_tm->SelectDuplicates(&source, &target, &retval);
    EXPECT_EQ(retval, 0);
    EXPECT_NE(LastError(m_tm), "<null>");
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(DuplicateEdgesTest, LanguageCodesNeverReadAsPlaceholders)
{
    CreateOpenMemory("duplicates");
    Bstr source("X%s1");
    Bstr target("Y%s");
    LONG retval = -1;
    // The result does not matter, as no such tables exist; the call is made so that the engine
    // takes over the two language codes.
    m_tm->SelectDuplicates(&source, &target, &retval);
    const CString sql = m_tm->DuplicateRowSQL(7);
    CString expected = TMLoadString(IDS_SQL_DUPLICATE_ROW);
    expected.Replace("%s1", "[TMData_X%s1]");
    expected.Replace("%s2", "[TMData_Y%s]");
    expected.Replace("%s3", "[TMAux_Y%s]");
    // The last placeholder is replaced together with the "SourceID" before it, because a bare "%s"
    // would also match inside the table names just inserted.
    expected.Replace("SourceID%s", "SourceID WHERE [TMData_X%s1].TranslationID = 7 ");
    EXPECT_EQ(std::string(sql), std::string(expected));
}

} // namespace
