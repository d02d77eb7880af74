// Terms: saving, updating and deleting rows, and the seeks on GDMain.
#include "tb_test_support.h"

#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

using namespace tb_test;

namespace {

CUString U(const char* utf8)
{
    CUString out;
    Utf8ToUnicode(utf8, out);
    return out;
}

// Runs the term classes through an open session. The user number 7 is what saved rows must show in
// UserIDCreated and UserIDModified.
class TermsTest : public TermBaseTest {
protected:
    void SetUp() override
    {
        TermBaseTest::SetUp();
        m_db.Close();
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        m_session.m_nUserID = 7;
    }
    void TearDown() override { m_session.Close(); }

    // Starts from a new CTermVal each time, so it inserts a row and never updates one through an
    // object that was saved before.
    BOOL SaveTerm(long conceptID, long lcid, long langIndex, const char* text)
    {
        CTermVal term;
        term.m_nConceptID = conceptID;
        term.m_nLCID = lcid;
        term.m_nLangIndex = langIndex;
        term.m_strText = U(text);
        return term.Save(&m_session.m_DB, FALSE);
    }

    CTermBaseSession m_session;
};

} // namespace

TEST_F(TermsTest, SaveInsertsUpdatesAndDeletes)
{
    // The same object is used for the whole test, because it remembers what was last stored and
    // the outcome of each save depends on that.
    CTermVal term;
    term.m_nConceptID = 1;
    term.m_nLCID = 1033;
    term.m_nLangIndex = 1;
    term.m_strText = U("The <B>Red</B> Apple!");
    EXPECT_FALSE(CTermVal().Save(&m_session.m_DB, FALSE)); // nothing to write
    ASSERT_TRUE(term.Save(&m_session.m_DB, FALSE));
    // The text is stored as typed, tags included. The index string drops the tags and the
    // exclamation mark and is in lower case.
    EXPECT_EQ(Query(m_session.m_DB, "SELECT GDString, IndexString, UserIDCreated, UserIDModified FROM GDMain"),
              (Rows{{"The <B>Red</B> Apple!", "the red apple", "7", "7"}}));
    // FALSE does not always mean failure; it is also the answer when there was nothing to write.
    // The second argument skips that comparison and writes anyway.
    EXPECT_FALSE(term.Save(&m_session.m_DB, FALSE)); // unchanged
    EXPECT_TRUE(term.Save(&m_session.m_DB, TRUE));   // forced

    term.m_strText = U("Green");
    // Either call may do the writing; what counts is that the row is updated in place, so the
    // query finds a single row.
    ASSERT_TRUE(term.Save(NULL, FALSE) || term.Save(&m_session.m_DB, FALSE));
    EXPECT_EQ(Query(m_session.m_DB, "SELECT GDString, IndexString FROM GDMain"), (Rows{{"Green", "green"}}));

    // An empty text is the order to delete the row.
    term.m_strText.Empty();
    EXPECT_TRUE(term.Save(&m_session.m_DB, FALSE));
    EXPECT_TRUE(Query(m_session.m_DB, "SELECT * FROM GDMain").empty());
    EXPECT_FALSE(term.Save(&m_session.m_DB, FALSE)); // no row left: nothing to do
}

TEST_F(TermsTest, ErasedTermTypedAgainIsWrittenAgain)
{
    ASSERT_TRUE(SaveTerm(1, 1033, 1, "placeholder"));
    CTermsSet set(&m_session.m_DB);
    set.Open(dbOpenDynaset, "SELECT * FROM GDMain");
    // The term copies what it needs from the current record, so the set can be closed and the term
    // saved later with no database passed in.
    CTermVal term(&set);
    set.Close();
    term.m_strText.Empty();
    ASSERT_TRUE(term.Save(NULL, FALSE));
    // This is the text the term was loaded with. If the delete left it remembered as stored, the
    // save would see no change and the term would be lost.
    term.m_strText = U("placeholder");
    EXPECT_TRUE(term.Save(NULL, FALSE));
    EXPECT_EQ(Query(m_session.m_DB, "SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain"),
              (Rows{{"1", "1033", "1", "placeholder"}}));
}

TEST_F(TermsTest, TermOfPunctuationOnlyStoresABlankIndex)
{
    ASSERT_TRUE(SaveTerm(1, 1033, 1, "?!"));
    // Nothing is left of "?!" once punctuation is removed, so a single blank is stored instead of
    // an empty string. A search for the same text does not match that blank, so the row exists but
    // cannot be found by its text.
    EXPECT_EQ(Query(m_session.m_DB, "SELECT IndexString FROM GDMain"), (Rows{{" "}}));
    EXPECT_FALSE(m_session.m_TermsTable.FindTerm(U("?!"), 1033, -1, TRUE));
}

TEST_F(TermsTest, UpdateOfARemovedTermFailsAndStaysUnwritten)
{
    ASSERT_TRUE(SaveTerm(1, 1033, 1, "apple"));
    CTermsSet set(&m_session.m_DB);
    set.Open(dbOpenDynaset, "SELECT * FROM GDMain");
    CTermVal term(&set);
    set.Close();
    // The row is removed behind the loaded term's back, so its update finds nothing to change.
    // That has to count as a failure and be shown to the user.
    m_session.m_DB.Execute("DELETE FROM GDMain");
    term.m_strText = U("pear");
    EXPECT_FALSE(term.Save(NULL, FALSE));
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_EQ(m_messages.m_texts[0], "Unable to update the term : the concept may have been removed");
    // Fault mended: the failed update marked the term as written.
    EXPECT_TRUE(term.m_strStoredText == U("apple"));
}

TEST_F(TermsTest, LongIndexStringIsFoundAgain)
{
    // The text is 1 + 150 * 2 = 301 bytes long. The index string keeps 1 + 119 * 2 = 239 bytes,
    // since one byte more would be half a character. Both searches pass the full text, so it has
    // to be shortened in the same way as the stored string to match.
    std::string text = "a";
    for (int i = 0; i < 150; ++i)
        text += "\xC3\xA9"; // byte 240 falls inside a character
    ASSERT_TRUE(SaveTerm(1, 1033, 1, text.c_str()));
    const Rows rows = Query(m_session.m_DB, "SELECT IndexString FROM GDMain");
    EXPECT_EQ(rows[0][0].size(), 239u);
    EXPECT_TRUE(m_session.m_TermsTable.FindTerm(U(text.c_str()), 1033, -1, TRUE));
    EXPECT_TRUE(m_session.m_TermsTable.FindTerm(U(text.c_str()), 1033, 1, TRUE));
}

TEST_F(TermsTest, FindTermByPrefixAnswersOnlyForTheLanguage)
{
    ASSERT_TRUE(SaveTerm(1, 1031, 1, "Apfel"));
    ASSERT_TRUE(SaveTerm(2, 1033, 1, "banana"));
    ASSERT_TRUE(SaveTerm(3, 1033, 1, "cherry"));
    CTermsTableSet& table = m_session.m_TermsTable;
    // The third argument limits the search to one concept, with -1 for any, and the last asks for
    // the whole index string rather than its beginning. "Ban" is therefore found as a prefix of
    // "banana" but not as a whole term. A hit leaves the table on the found row.
    EXPECT_TRUE(table.FindTerm(U("Ban"), 1033, -1, FALSE));
    EXPECT_EQ(table.m_ConceptID, 2);
    EXPECT_FALSE(table.FindTerm(U("Ban"), 1033, -1, TRUE));
    // The next English entry after "apple" is "banana". Being next is not enough; it must also
    // begin with the search text.
    EXPECT_FALSE(table.FindTerm(U("apple"), 1033, -1, FALSE));
    EXPECT_TRUE(table.FindTerm(U("ap"), 1031, -1, FALSE));
    EXPECT_EQ(table.m_LCID, 1031);
    // Fault mended: German has nothing at or after "b", and the English
    // "banana" that follows in the index answered for German.
    EXPECT_FALSE(table.FindTerm(U("b"), 1031, -1, FALSE));
    EXPECT_FALSE(table.FindTerm(U("--"), 1033, -1, FALSE));
    // "cherry" belongs to concept 3, so the same text is refused for concept 2.
    EXPECT_TRUE(table.FindTerm(U("cherry"), 1033, 3, TRUE));
    EXPECT_FALSE(table.FindTerm(U("cherry"), 1033, 2, TRUE));
    // The arguments are language, concept and term number, with -1 for any number. Concept 3 has
    // only its English term 1, so the German seek fails.
    EXPECT_TRUE(table.SeekTerm(1033, 3, -1));
    EXPECT_TRUE(table.SeekTerm(1033, 3, 1));
    EXPECT_FALSE(table.SeekTerm(1031, 3, -1));
}

TEST_F(TermsTest, TextsAreStoredWholeAndDigitsStayText)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "\xE4\xB8\x80";
    ASSERT_TRUE(SaveTerm(1, 1041, 1, text.c_str()));
    ASSERT_TRUE(SaveTerm(2, 1033, 1, "123"));
    const Rows rows = Query(m_session.m_DB, "SELECT GDString, typeof(GDString) FROM GDMain ORDER BY ConceptID");
    // 5000 characters of three bytes each are 15000 bytes. Only the index string is shortened,
    // never the term itself.
    EXPECT_EQ(rows[0][0].size(), 15000u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"123", "text"}));
}

TEST_F(TermsTest, RecordsetsOverTheTermTable)
{
    ASSERT_TRUE(SaveTerm(1, 1033, 1, "one"));
    ASSERT_TRUE(SaveTerm(1, 1033, 2, "uno"));
    ASSERT_TRUE(SaveTerm(2, 1031, 1, "zwei"));
    // The TRUE goes with a query that selects LCID alone; the set opened further down omits it and
    // selects the full list of columns.
    CTermsSet languages(&m_session.m_DB, TRUE);
    languages.Open(dbOpenSnapshot, "SELECT DISTINCT LCID from GDMain ORDER BY LCID");
    std::vector<long> lcids;
    for (; !languages.IsEOF(); languages.MoveNext())
        lcids.push_back(languages.m_LCID);
    languages.Close();
    // Concept 1 has two English rows, but DISTINCT gives 1033 once.
    EXPECT_EQ(lcids, (std::vector<long>{1031, 1033}));

    CTermsSet terms(&m_session.m_DB);
    terms.Open(dbOpenDynaset, "SELECT [ConceptID], [LCID], [LangIndex], [GDString], [StringFormat], [IndexString], "
                              "[DateModified], [UserIDModified], [UserIDCreated], [DateCreated] FROM GDMain WHERE "
                              "ConceptID = 1 AND LCID = 1033 ORDER BY LangIndex");
    // Open stands on the first record, LangIndex 1, so one step leads to the synonym "uno".
    terms.MoveNext();
    CTermVal synonym(&terms);
    terms.Close();
    EXPECT_TRUE(synonym.m_strText == U("uno"));
    EXPECT_EQ(synonym.m_nLangIndex, 2);
    EXPECT_EQ(synonym.m_nUserCreated, 7);

    CSimpleTermsSet simple(&m_session.m_DB, FALSE, TRUE);
    // The field count must agree with the columns exchanged, and the query below selects exactly
    // three.
    EXPECT_EQ(simple.m_nFields, 3);
    simple.Open(dbOpenDynaset, "SELECT [ConceptID], [LangIndex], [GDString] FROM GDMain WHERE LCID = 1031");
    EXPECT_EQ(simple.m_GDString, CString("zwei"));
    simple.Close();
}

TEST_F(TermsTest, NewTermWithoutANumberTakesTheNextOne)
{
    ASSERT_TRUE(SaveTerm(1, 1033, 1, "main"));
    ASSERT_TRUE(SaveTerm(1, 1031, 1, "Haupt"));
    CTermVal synonym;
    synonym.m_nConceptID = 1;
    synonym.m_nLCID = 1033;
    synonym.m_strText = U("synonym");
    ASSERT_TRUE(synonym.Save(&m_session.m_DB, FALSE));
    // m_nLangIndex was left unset. The save takes the next number within the concept and language,
    // 1 + 1 = 2, and writes it back into the object; the German term of the same concept does not
    // count.
    EXPECT_EQ(synonym.m_nLangIndex, 2);
    EXPECT_EQ(Query(m_session.m_DB, "SELECT LangIndex FROM GDMain WHERE LCID = 1033 ORDER BY LangIndex"),
              (Rows{{"1"}, {"2"}}));
}
