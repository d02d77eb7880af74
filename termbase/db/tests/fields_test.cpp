// Field definitions, pick lists and the values of a term.
#include "tb_test_support.h"

#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

using namespace tb_test;

namespace {

// Exercises field definitions, pick lists and term values against a database file, checking both
// the objects in memory and the rows that SQL reads back. The fixture works through a session, and
// the tests hand that session's database to the cache and to each Save of a definition. The usual
// path is to create definitions with NewField, write them with SaveFieldDefs, fetch a value object
// by field number, edit it and save it through the cache. Save compares with the last stored
// state, so the steps within a test depend on their order.
CUString U(const char* utf8)
{
    CUString out;
    Utf8ToUnicode(utf8, out);
    return out;
}

class FieldsTest : public TermBaseTest {
protected:
    void SetUp() override
    {
        TermBaseTest::SetUp();
        // The base class's handle is closed before the session opens the same file, so the tests
        // reach it through one connection.
        m_db.Close();
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
    }
    void TearDown() override
    {
        // The call is static, so it still works here, where the test's own cache objects are
        // already gone.
        CFieldsDBCache::FreeFieldDefs();
        m_session.Close();
    }
    CDaoDatabase* Db() { return &m_session.m_DB; }
    // The value of a new text field "Note" for the first English term of concept 1.
    CTextFieldVal* NewNoteValue(CFieldsDBCache& cache)
    {
        // Needs an empty GDFields: the value is fetched by field number 1, which the new field
        // gets as the first one saved. Concept, language and index are set by hand because no
        // LoadValues call has tied the cache to a term.
        cache.NewField(FIELD_TEXT, "Note");
        cache.SaveFieldDefs();
        auto* value = dynamic_cast<CTextFieldVal*>(cache.GetFieldValue(1));
        value->m_nConceptID = 1;
        value->m_nLCID = 1033;
        value->m_nLangIndex = 1;
        return value;
    }

    CTermBaseSession m_session;
};

} // namespace

TEST_F(FieldsTest, DefinitionsAreInsertedUpdatedAndDeleted)
{
    CTextField text;
    text.m_strFieldName = "Note";
    EXPECT_EQ(text.Save(Db()), FIELD_SAVE_INSERTED);
    EXPECT_EQ(text.m_nFieldID, 1);
    EXPECT_EQ(text.Save(Db()), FIELD_SAVE_NONE);
    text.m_nFieldType = 1; // the type alone is no change
    EXPECT_FALSE(text.IsModified());
    // The type goes back to 0 before the rename, so the query below finds the type the row was
    // inserted with.
    text.m_nFieldType = 0;
    text.m_strFieldName = "Remark";
    EXPECT_EQ(text.Save(Db()), FIELD_SAVE_UPDATED);

    CPickField pick;
    pick.m_strFieldName = "Domain";
    // One Save writes the definition and its attributes: a GDFields row numbered 2 and a
    // GDAttributes row with ValueID 1.
    pick.m_Attributes.push_back(std::make_unique<CAttribute>());
    pick.m_Attributes.back()->m_strText = U("Law");
    EXPECT_EQ(pick.Save(Db()), FIELD_SAVE_INSERTED);
    EXPECT_EQ(Query(*Db(), "SELECT FieldID, FieldName, FieldType FROM GDFields ORDER BY FieldID"),
              (Rows{{"1", "Remark", "0"}, {"2", "Domain", "1"}}));
    EXPECT_EQ(Query(*Db(), "SELECT FieldID, ValueID, AttributeValue FROM GDAttributes"), (Rows{{"2", "1", "Law"}}));

    // An empty name on a stored definition asks for its deletion. The pick field's row remains,
    // hence the count of 1.
    text.m_strFieldName.Empty();
    EXPECT_EQ(text.Save(Db()), FIELD_SAVE_DELETED);
    EXPECT_EQ(Query(*Db(), "SELECT COUNT(*) FROM GDFields"), (Rows{{"1"}}));
}

TEST_F(FieldsTest, FailedWriteLeavesTheDefinitionUnwritten)
{
    // Fault mended: a refused statement still marked the name as stored, so
    // the definition was never written.
    CTextField field;
    // At 44 characters the name is refused, with one message. The stored name must stay empty,
    // since that is what lets the later Save with a short name insert a row instead of updating
    // one that does not exist.
    field.m_strFieldName = "A name far longer than thirty-two characters";
    EXPECT_EQ(field.Save(Db()), FIELD_SAVE_NONE);
    EXPECT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_TRUE(field.m_strStoredFieldName.IsEmpty());
    EXPECT_TRUE(Query(*Db(), "SELECT * FROM GDFields").empty());
    field.m_strFieldName = "Short";
    EXPECT_EQ(field.Save(Db()), FIELD_SAVE_INSERTED);
}

TEST_F(FieldsTest, PickListValuesAreStoredWholeAndCountedPerField)
{
    CFieldsDBCache cache(Db());
    CField* first = cache.NewField(FIELD_PICKLIST, "First");
    CField* second = cache.NewField(FIELD_PICKLIST, "Second");
    cache.SaveFieldDefs();
    // Two hundred characters of two UTF-8 bytes each, so that a limit counted in bytes would show
    // in the stored text.
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "\xC3\xA9"; // 400 bytes
    // GetValueID returns the number of a text the field already has, or adds the text and returns
    // its new number. Numbers run per field: both fields start at 1, the long text asked for again
    // gives 1, and "X" becomes 2 in each.
    const long a = cache.GetValueID(first->m_nFieldID, U(longText.c_str()));
    const long b = cache.GetValueID(second->m_nFieldID, U("x"));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(cache.GetValueID(first->m_nFieldID, U(longText.c_str())), 1);
    EXPECT_EQ(cache.GetValueID(first->m_nFieldID, U("X")), 2);
    EXPECT_EQ(cache.GetValueID(second->m_nFieldID, U("X")), 2); // letter case counts
    // Fault mended: values were cut to 240 bytes, inside a character.
    EXPECT_EQ(Query(*Db(), "SELECT AttributeValue FROM GDAttributes WHERE FieldID = 1 AND ValueID = 1")[0][0], longText);
    // There is no field 99, so the answer is -1 and not a new value number.
    EXPECT_EQ(cache.GetValueID(99, U("y")), -1);

    // Read back by a new cache.
    CFieldsDBCache reader(Db());
    CPickField* reread = dynamic_cast<CPickField*>(reader.GetField(first->m_nFieldID));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->m_Attributes.size(), 2u);
    EXPECT_TRUE(reader.GetValueText(1, 1, FALSE) == U(longText.c_str()));
}

TEST_F(FieldsTest, TextAndPickValuesOfATerm)
{
    CFieldsDBCache cache(Db());
    CField* note = cache.NewField(FIELD_TEXT, "Note");
    CField* domain = cache.NewField(FIELD_PICKLIST, "Domain");
    cache.SaveFieldDefs();
    // A new cache reads the definitions again: keep numbers, not the objects.
    const long noteID = note->m_nFieldID, domainID = domain->m_nFieldID;
    const long law = cache.GetValueID(domain->m_nFieldID, U("Law"));
    const long tax = cache.GetValueID(domain->m_nFieldID, U("Tax"));
    // No values exist yet. The call ties the cache to concept 7, English, index 1, so the values
    // fetched below can be saved without setting these numbers by hand.
    cache.LoadValues("(1)", 1033, 7, 1, FALSE, Db());

    CTextFieldVal* text = dynamic_cast<CTextFieldVal*>(cache.GetFieldValue(noteID));
    ASSERT_NE(text, nullptr);
    text->m_strText = U("A <B>note</B>!");
    // The refused call must leave the text pending, so that the next Save, given the cache, still
    // reports a write.
    EXPECT_FALSE(text->Save(NULL));
    EXPECT_TRUE(text->Save(&cache));
    // The text keeps its markup, while the index string loses tags and punctuation and is in lower
    // case.
    EXPECT_EQ(Query(*Db(), "SELECT TextValue, IndexString FROM GDTextValues"), (Rows{{"A <B>note</B>!", "a note"}}));
    EXPECT_FALSE(text->Save(&cache)); // unchanged

    CAttrFieldVal* pick = dynamic_cast<CAttrFieldVal*>(cache.GetFieldValue(domainID));
    ASSERT_NE(pick, nullptr);
    // The second argument names the value to be replaced; -1 means none, so these two calls add
    // Law and Tax.
    pick->ReplaceValue(law, -1);
    pick->ReplaceValue(tax, -1);
    EXPECT_TRUE(pick->Save(&cache));
    CUString shown;
    pick->GetText(shown);
    EXPECT_TRUE(shown == U("Law, Tax "));

    CFieldsDBCache reader(Db());
    // The result counts the values read, here Law and Tax. An empty list gives -1; a string that
    // goes on after the closing bracket gives 0, so its OR part does not widen the query.
    EXPECT_EQ(reader.LoadValues("(2)", 1033, 7, 1, TRUE, Db()), 2);
    EXPECT_EQ(reader.LoadValues("", 1033, 7, 1, TRUE, Db()), -1);
    EXPECT_EQ(reader.LoadValues("(2) OR 1=1", 1033, 7, 1, TRUE, Db()), 0);
    EXPECT_EQ(CFieldsDBCache().LoadValues("(2)", 1033, 7, 1, TRUE, NULL), 0);

    // Fault mended: changing one of two values rewrote both rows.
    const long eco = cache.GetValueID(domainID, U("Eco"));
    // Law is 1, Tax 2 and Eco 3, so putting Eco in place of Tax leaves the rows 1 and 3.
    pick->ReplaceValue(eco, tax);
    EXPECT_TRUE(pick->Save(&cache));
    EXPECT_EQ(Query(*Db(), "SELECT ValueID FROM GDAttributeValues ORDER BY ValueID"), (Rows{{"1"}, {"3"}}));
    // An entry of -1 in the current list means the value was taken out; Save then deletes its row
    // and keeps the other.
    pick->m_CurrentIDs[0] = -1;
    EXPECT_TRUE(pick->Save(&cache));
    EXPECT_EQ(Query(*Db(), "SELECT COUNT(*) FROM GDAttributeValues"), (Rows{{"1"}}));
}

TEST_F(FieldsTest, DeleteTermsRemovesTermsWithTheirValues)
{
    AddTerm(7, 1033, 1, "a", "a");
    AddTerm(7, 1033, 2, "b", "b");
    AddTerm(7, 1031, 1, "c", "c");
    // The second English term gets a text value and the first a pick value, so both value tables
    // have a row to lose.
    m_session.m_DB.Execute("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue) VALUES (7, 1033, 2, 1, 'x')");
    m_session.m_DB.Execute("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (7, 1033, 1, 2, 1)");
    CFieldsDBCache cache(Db());
    // Index -1 covers both English terms of the concept. The German term has to survive.
    EXPECT_TRUE(cache.DeleteTerms(1033, 7, -1));
    EXPECT_EQ(Query(*Db(), "SELECT LCID FROM GDMain"), (Rows{{"1031"}}));
    EXPECT_TRUE(Query(*Db(), "SELECT * FROM GDTextValues").empty());
    EXPECT_TRUE(Query(*Db(), "SELECT * FROM GDAttributeValues").empty());
}

TEST_F(FieldsTest, TextValueWithoutOpenTermbase)
{
    CTextFieldVal value;
    value.m_strText = U("x");
    m_session.Close();
    // The argument is no cache, just a non-null pointer: the call is expected to stop at the
    // closed termbase, with its message, before it needs one.
    EXPECT_FALSE(value.Save(&value));
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_EQ(m_messages.m_texts[0], "Please open a terminology database");
}

TEST_F(FieldsTest, ChangedTextValueWhoseRowIsGoneStaysUnwritten)
{
    CFieldsDBCache cache(Db());
    CTextFieldVal* value = NewNoteValue(cache);
    value->m_strText = U("first");
    ASSERT_TRUE(value->Save(&cache));
    // The row goes behind the value's back. The value still holds "first" as its stored text, and
    // that must not become "second" when the write finds no row.
    m_session.m_DB.Execute("DELETE FROM GDTextValues");
    value->m_strText = U("second");
    EXPECT_FALSE(value->Save(&cache));
    ASSERT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_EQ(m_messages.m_texts[0], "Unable to find text field value : it may have been removed");
    EXPECT_TRUE(value->m_strStoredText == U("first"));
    value->m_strText = U("first");
    EXPECT_FALSE(value->Save(&cache)); // back to its stored text: nothing to write
}

TEST_F(FieldsTest, TextValueErasedAndTypedAgainIsWrittenAgain)
{
    CFieldsDBCache cache(Db());
    CTextFieldVal* value = NewNoteValue(cache);
    value->m_strText = U("same");
    ASSERT_TRUE(value->Save(&cache));
    // Saving an emptied text deletes the row and has to forget the stored text too. If "same" were
    // still remembered, typing it again would look unchanged and the row would not come back.
    value->m_strText.Empty();
    ASSERT_TRUE(value->Save(&cache));
    EXPECT_TRUE(Query(*Db(), "SELECT * FROM GDTextValues").empty());
    value->m_strText = U("same");
    EXPECT_TRUE(value->Save(&cache));
    EXPECT_EQ(Query(*Db(), "SELECT ConceptID, LCID, LangIndex, FieldID, TextValue FROM GDTextValues"),
              (Rows{{"1", "1033", "1", "1", "same"}}));
}

TEST_F(FieldsTest, PickFieldWhoseInsertFailsWritesNoValues)
{
    CPickField pick;
    pick.m_strFieldName = std::string(300, 'x').c_str(); // longer than the column takes
    pick.m_Attributes.push_back(std::make_unique<CAttribute>());
    pick.m_Attributes.back()->m_strText = U("Law");
    EXPECT_EQ(pick.Save(Db()), FIELD_SAVE_NONE);
    // Without a definition row the field number stays -1. Attribute rows carry that number, so
    // writing them would leave values that belong to no field.
    EXPECT_EQ(pick.m_nFieldID, -1);
    EXPECT_EQ(m_messages.m_texts.size(), 1u);
    EXPECT_TRUE(Query(*Db(), "SELECT * FROM GDAttributes").empty());
}
