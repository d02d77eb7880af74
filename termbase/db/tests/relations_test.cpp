// Related-concepts lists, and removing whole concepts and languages.
#include "tb_test_support.h"

#include "dao/engine.h"
#include "termbase/tbdelete.h"
#include "termbase/tbrelations.h"
#include "termbase/tbsession.h"

using namespace tb_test;

namespace {

// Sets only the two numbers that identify the related term. m_strText stays unset here, although a
// list read back from the database has it filled, so the text comes from the load.
std::unique_ptr<CRelationDef> Member(long conceptID, long langIndex)
{
    auto member = std::make_unique<CRelationDef>();
    member->m_nRelatedConceptID = conceptID;
    member->m_nLangIndex = langIndex;
    return member;
}

// Returns null when the concept has no list in that language. The object is built from the record
// the set stands on, so this must happen while the set is open and not at its end; afterwards the
// list is used without the set.
std::unique_ptr<CRelationObj> LoadList(CDaoDatabase& db, long conceptID, long lcid)
{
    CRelationSet set(&db);
    set.m_strFilter.Format("LCID = %ld AND ConceptID = %ld", lcid, conceptID);
    set.Open();
    std::unique_ptr<CRelationObj> list;
    if (!set.IsEOF())
        list = std::make_unique<CRelationObj>(&set);
    set.Close();
    return list;
}

} // namespace

TEST_F(TermBaseTest, RelationsAreAddedLoadedAndRemoved)
{
    AddTerm(1, 1033, 1, "one", "one");
    AddTerm(2, 1033, 1, "<B>two</B>", "two");
    AddTerm(3, 1033, 1, "three", "three");
    CRelationObj list;
    list.m_nConceptID = 1;
    list.m_nLCID = 1033;
    list.m_Members.push_back(Member(2, 1));
    list.m_Members.push_back(Member(3, 1));
    ASSERT_TRUE(list.Save(&m_db));
    // The list was given no identifier. The first save into the empty table picks 1 and writes it
    // back into the object, which lets the next save recognise the list as stored.
    EXPECT_EQ(list.m_nRelationID, 1);
    ASSERT_TRUE(list.Save(&m_db)); // saved again: not inserted twice
    EXPECT_EQ(Query(m_db, "SELECT RelationID, ConceptID, LCID FROM GDRelations"), (Rows{{"1", "1", "1033"}}));
    EXPECT_EQ(Query(m_db, "SELECT RelationID, RelatedConceptID FROM GDRelationsDefs ORDER BY RelatedConceptID"),
              (Rows{{"1", "2"}, {"1", "3"}}));

    // Only the term row goes. The GDRelationsDefs row naming concept 3 stays, which is why the
    // load finds one member but the query after the next save still shows 3.
    m_db.Execute("DELETE FROM GDMain WHERE ConceptID = 3");
    std::unique_ptr<CRelationObj> loaded = LoadList(m_db, 1, 1033);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->m_Members.size(), 1u); // the deleted term drops out
    // The term was stored as <B>two</B>; the member's text comes back without the tags.
    EXPECT_TRUE(loaded->m_Members[0]->m_strText == CUString("two"));

    // A related concept of -1 marks a member for deletion. The save removes the row for concept 2
    // and leaves the row for 3, which was not among the loaded members.
    loaded->m_Members[0]->m_nRelatedConceptID = -1;
    ASSERT_TRUE(loaded->Save(&m_db));
    EXPECT_EQ(Query(m_db, "SELECT RelatedConceptID FROM GDRelationsDefs"), (Rows{{"3"}}));

    // Here -1 marks the list itself. The row for concept 3 goes too, though it was never loaded,
    // so the delete cannot rest on m_Members alone.
    loaded->m_nConceptID = -1; // the whole list, with its members
    ASSERT_TRUE(loaded->Save(&m_db));
    EXPECT_TRUE(Query(m_db, "SELECT * FROM GDRelations").empty());
    EXPECT_TRUE(Query(m_db, "SELECT * FROM GDRelationsDefs").empty());
}

TEST_F(TermBaseTest, DeletingAConceptOrALanguageTakesAllItsRows)
{
    AddTerm(1, 1033, 1, "one", "one");
    AddTerm(1, 1031, 1, "eins", "eins");
    AddTerm(2, 1033, 1, "two", "two");
    m_db.Execute("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue) VALUES (1, 1033, 1, 1, 'x')");
    m_db.Execute("INSERT INTO GDRelations (RelationID, ConceptID, LCID) VALUES (4, 1, 1033)");
    m_db.Execute("INSERT INTO GDRelationsDefs (RelationID, RelatedConceptID, LangIndex) VALUES (4, 2, 1)");
    m_db.Execute("INSERT INTO GDUserLanguageFields (UserID, LCID, FieldID) VALUES (1, 1031, 0)");
    ASSERT_TRUE(DeleteConceptRows(&m_db, 1));
    EXPECT_EQ(Query(m_db, "SELECT ConceptID FROM GDMain"), (Rows{{"2"}}));
    EXPECT_TRUE(Query(m_db, "SELECT * FROM GDTextValues").empty());
    // This row named concept 2 and was tied to concept 1 only through RelationID 4, so the delete
    // has to go by way of the concept's lists to reach it.
    EXPECT_TRUE(Query(m_db, "SELECT * FROM GDRelationsDefs").empty());
    ASSERT_TRUE(DeleteLanguageRows(&m_db, 1031));
    EXPECT_TRUE(Query(m_db, "SELECT * FROM GDUserLanguageFields").empty());
}

TEST_F(TermBaseTest, AConceptDeleteThatFailsHalfwayLeavesEveryRow)
{
    AddTerm(1, 1033, 1, "one", "one");
    m_db.Execute("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue) VALUES (1, 1033, 1, 1, 'x')");
    m_db.Execute("INSERT INTO GDRelations (RelationID, ConceptID, LCID) VALUES (4, 1, 1033)");
    // One row with three counts, so a single comparison covers all three tables.
    const char* counts = "SELECT (SELECT COUNT(*) FROM GDMain), (SELECT COUNT(*) FROM GDTextValues), "
                         "(SELECT COUNT(*) FROM GDRelations)";
    const Rows before = Query(m_db, counts);
    // The disk fails at the first, the second ... write of the delete: every
    // failure must leave every row, until the delete gets through whole.
    bool deleted = false;
    // Each pass moves the fault one write further. If the delete made 12 writes, passes 1 to 12
    // would fail and pass 13 would succeed and end the loop. The limit of 500 stops a delete that
    // never gets through.
    for (int nth = 1; nth < 500 && !deleted; ++nth) {
        DaoSetWriteFault(nth);
        deleted = DeleteConceptRows(&m_db, 1);
        // The fault is switched off before the close and reopen, so that it can strike only inside
        // the delete.
        DaoSetWriteFault(0);
        // Reopening makes the counts come from the file, not from what the failed connection still
        // held.
        m_db.Close();
        m_db.Open(m_path.c_str());
        if (!deleted) {
            ASSERT_EQ(Query(m_db, counts), before) << "failed at write " << nth;
        }
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Query(m_db, counts), (Rows{{"0", "0", "0"}}));
}
