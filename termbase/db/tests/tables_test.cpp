// The table classes of import: finds, adds and edits through column exchange.
#include "tb_test_support.h"

#include "termbase/tbsession.h"
#include "termbase/tbtables.h"
#include "termbase/tbtext.h"

using namespace tb_test;

namespace {

CUString U(const char* utf8)
{
    CUString out;
    Utf8ToUnicode(utf8, out);
    return out;
}

// Runs the table classes on the session's database. The base SetUp has to come first, since it
// creates the file and sets m_path; its m_db is then closed so that the session opens the file
// alone. TearDown need not call the base version, because m_db is already closed.
class TablesTest : public TermBaseTest {
protected:
    void SetUp() override
    {
        TermBaseTest::SetUp();
        m_db.Close();
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
    }
    void TearDown() override { m_session.Close(); }
    CDaoDatabase* Db() { return &m_session.m_DB; }

    CTermBaseSession m_session;
};

} // namespace

TEST_F(TablesTest, ConceptsAreAddedEditedAndFound)
{
    CConcepts concepts(Db());
    EXPECT_FALSE(concepts.FindTerm(U("apple"), 1033, 1)); // nothing yet: opened for adding
    ASSERT_TRUE(concepts.IsOpen());
    // The failed find left the set open, so a record can be added without another Open. The order
    // is AddNew, set the members, ExchangeFields(TRUE) to carry them into the columns, then
    // Update.
    concepts.AddNew();
    concepts.m_nConceptID = 1;
    concepts.m_nLCID = 1033;
    concepts.m_nLangIndex = 1;
    concepts.m_strTerm = U("Apple");
    concepts.m_strIndex = U("o'apple");
    concepts.m_nUserCreated = 4;
    ASSERT_TRUE(concepts.ExchangeFields(TRUE));
    concepts.Update();
    // A new row has no modifying user and no modification date. The edit further down sets only
    // the user, yet the date is filled as well.
    EXPECT_EQ(Query(*Db(), "SELECT GDString, IndexString, UserIDCreated, UserIDModified, DateModified IS NULL FROM GDMain"),
              (Rows{{"Apple", "o'apple", "4", "0", "1"}}));

    // Fault mended: the text went into the find criterion as it stood, so a
    // quote in it changed the criterion.
    CConcepts finder(Db());
    // The search goes by IndexString: the row's term is "Apple", and only its index string is
    // "o'apple".
    ASSERT_TRUE(finder.FindTerm(U("o'apple"), 1033, 1));
    EXPECT_EQ(finder.m_nConceptID, 1);
    // Pasted into a criterion, this text would match every row. It finds nothing because it is
    // compared as plain text.
    EXPECT_FALSE(finder.FindTerm(U("x\" OR \"\"=\""), 1033, 1));

    finder.Edit();
    finder.m_strTerm = U("Apples");
    finder.m_nUserModified = 9;
    ASSERT_TRUE(finder.ExchangeFields(TRUE));
    finder.Update();
    EXPECT_EQ(Query(*Db(), "SELECT GDString, UserIDModified, DateModified IS NULL FROM GDMain"),
              (Rows{{"Apples", "9", "0"}}));

    CTerms* terms = finder.GetTerms();
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->m_strTerm == U("Apples"));
    EXPECT_EQ(finder.GetSettings()->m_nNextConceptID, 1);
}

TEST_F(TablesTest, FieldsValuesAndIdentifiers)
{
    CFields fields(Db());
    EXPECT_EQ(fields.GetNextFieldID(), 1);
    EXPECT_FALSE(fields.FindField(U("Domain"), 1));
    fields.AddNew();
    fields.m_nFieldID = 1;
    fields.m_strFieldName = U("Domain's");
    fields.m_nFieldType = 1;
    fields.m_nAllowMultiple = 1;
    fields.ExchangeFields(TRUE);
    fields.Update();
    EXPECT_EQ(fields.GetNextFieldID(), 2);
    EXPECT_TRUE(fields.FindField(U("Domain's"), 1));
    // The second argument is the field type. The name exists, but with type 1, so type 0 finds
    // nothing.
    EXPECT_FALSE(fields.FindField(U("Domain's"), 0));
    // No row has FieldID 0, yet the call succeeds: the identifier becomes 0 and the name is still
    // that of the field found before.
    EXPECT_TRUE(fields.OpenField(0));
    EXPECT_EQ(fields.m_nFieldID, 0);
    EXPECT_TRUE(fields.m_strFieldName == U("Domain's"));

    CPickItems items(Db());
    EXPECT_EQ(items.GetNextValueID(1), 1);
    // Field 0 answers 0, while a real field without values starts at 1.
    EXPECT_EQ(items.GetNextValueID(0), 0);
    EXPECT_FALSE(items.OpenForField(1));
    items.AddNew();
    items.m_nFieldID = 1;
    items.m_nValueID = 1;
    items.m_strAttributeValue = U("Law");
    items.ExchangeFields(TRUE);
    items.Update();
    EXPECT_TRUE(items.FindValue(1, U("Law")));
    EXPECT_FALSE(items.FindValue(1, U("law'")));
    EXPECT_EQ(items.GetNextValueID(1), 2);

    CPickFields picks(Db());
    EXPECT_FALSE(picks.OpenForTerm(1, 40000, 1));
    picks.AddNew();
    picks.m_nConceptID = 1;
    picks.m_nLCID = 40000; // above 32767: stored whole
    picks.m_nLangIndex = 1;
    picks.m_nFieldID = 1;
    picks.m_nValueID = 1;
    picks.ExchangeFields(TRUE);
    picks.Update();
    EXPECT_TRUE(picks.OpenForTerm(1, 40000, 1));
    EXPECT_TRUE(picks.Find(1, 40000, 1, 1));
    EXPECT_EQ(picks.m_nLCID, 40000);
    // The item is reached through the FieldID and ValueID of the record just found, 1 and 1, which
    // is the value "Law" added above.
    EXPECT_TRUE(picks.GetPickItems()->m_strAttributeValue == U("Law"));

    CTextFields texts(Db());
    EXPECT_FALSE(texts.OpenForTerm(1, 1033, 1)); // no values at all
    EXPECT_FALSE(texts.Find(1, 1033, 1, 1));
}

TEST_F(TablesTest, SettingsCountConcepts)
{
    CSettings settings(Db());
    EXPECT_FALSE(settings.IncrementNextConceptID()); // not open
    ASSERT_TRUE(settings.OpenSettings());
    EXPECT_EQ(settings.m_nNextConceptID, 1);
    EXPECT_EQ(settings.m_strVersion, CString("TermBase Version 1.0"));
    // Reports only success and raises the stored counter from 1 to 2. TakeNextConceptID below
    // hands out the current number, 2, and moves the counter on to 3.
    EXPECT_TRUE(settings.IncrementNextConceptID());
    EXPECT_EQ(Query(*Db(), "SELECT NextConceptID FROM GDSettings"), (Rows{{"2"}}));
    EXPECT_EQ(settings.TakeNextConceptID(), 2);
    EXPECT_EQ(settings.m_nNextConceptID, 3);
}
