// Style strings and the layout rows of a user's language.
#include "tb_test_support.h"

#include "termbase/tbsession.h"
#include "termbase/tbstylefont.h"
#include "termbase/tbvfield.h"

using namespace tb_test;

// Checks how a font and its colour travel as one comma-separated string, and how a layout row
// holding two such strings is written to the database. A style string has fourteen font values
// followed by the colour. Saving a row compares it with its stored state to choose between insert,
// update and delete, so the steps of the second test build on each other.
TEST(StyleFont, StringRoundTripAndDefaults)
{
    CVField field;
    field.SetDefaultStyles(161);
    EXPECT_EQ(field.m_strFieldStyle, CString("-12,0,0,0,400,0,0,0,161,0,0,0,34,Arial,0"));
    EXPECT_EQ(field.m_strCaptionStyle, CString("-12,0,0,0,700,0,0,0,161,0,0,0,34,Arial,4210816"));

    CStyleFont plain, keyed;
    plain.FromString(field.m_strCaptionStyle);
    // StyleKey gives another form of the same style, and FromString has to read either form to the
    // same font.
    keyed.FromString(StyleKey(field.m_strCaptionStyle, 161));
    EXPECT_EQ(plain.ToString(), field.m_strCaptionStyle);
    EXPECT_EQ(keyed.ToString(), field.m_strCaptionStyle);
    EXPECT_EQ(keyed.GetColor(), 4210816u);

    CStyleFont untouched;
    untouched.FromString("");
    EXPECT_EQ(untouched.ToString(), CStyleFont().ToString());
    CStyleFont bare;
    // A lone number is taken as the colour: 255 comes out last, with the font numbers 0 and the
    // face name empty.
    bare.FromString("255");
    EXPECT_EQ(bare.ToString(), CString("0,0,0,0,0,0,0,0,0,0,0,0,0,,255"));

    CStyleFont longFace;
    // lfFaceName has room for 31 characters and the terminator, so the name is cut after "longer".
    // The colour behind it must still be read as 12.
    longFace.FromString("-16,0,0,0,400,1,0,0,204,0,0,0,34,A face name that is much longer than thirty-one,12");
    EXPECT_EQ(CString(longFace.GetLogFont()->lfFaceName), CString("A face name that is much longer"));
    EXPECT_EQ(longFace.GetLogFont()->lfItalic, 1);
    EXPECT_EQ(longFace.GetColor(), 12u);
}

TEST_F(TermBaseTest, LayoutRowsAreInsertedUpdatedAndDeleted)
{
    m_db.Close();
    CTermBaseSession session;
    ASSERT_TRUE(session.Open(m_path.c_str()));
    // The row's UserID comes from the session, so it is set before the first Save.
    session.m_nUserID = 3;
    CVField field;
    field.m_nLCID = 1033;
    field.m_nFieldID = 0;
    field.m_nFieldOrder = 1;
    field.SetDefaultStyles(0);
    field.Save(&session.m_DB);
    EXPECT_EQ(Query(session.m_DB, "SELECT UserID, LCID, FieldID, FieldOrder FROM GDUserLanguageFields"),
              (Rows{{"3", "1033", "0", "1"}}));
    EXPECT_FALSE(field.IsModified());
    field.m_nFieldOrder = 4; // the order alone
    field.Save(&session.m_DB);
    EXPECT_EQ(Query(session.m_DB, "SELECT FieldOrder FROM GDUserLanguageFields"), (Rows{{"4"}}));

    // Fault mended: a refused write marked the row stored.
    CVField tooLong;
    tooLong.m_nLCID = 1033;
    tooLong.m_nFieldID = 5;
    tooLong.m_strFieldStyle = CString('x', 300);
    tooLong.m_strCaptionStyle = "c";
    tooLong.Save(&session.m_DB);
    EXPECT_EQ(m_messages.m_texts.size(), 1u);
    // Still modified after the refused write, so the row is not taken for a stored one.
    EXPECT_TRUE(tooLong.IsModified());

    // Emptying both style strings asks for the row's deletion.
    field.m_strFieldStyle.Empty();
    field.m_strCaptionStyle.Empty();
    field.Save(&session.m_DB);
    EXPECT_TRUE(Query(session.m_DB, "SELECT * FROM GDUserLanguageFields").empty());
    session.Close();
}
