/*
 * Writes the sample termbases the tests open, straight through SQL rather than through the
 * program's own editing code. MakeSampleTermBase creates the file with its user, languages and
 * terms; AddSampleFields then adds fields and values that refer to that user and to concept 1, so
 * it has to come second. Both close the database before returning true, and report a database
 * error as false.
 */
#include "tb_sample.h"

#include <cstdio>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbstylefont.h"

std::string TestPath(const char* name)
{
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

std::string LoginName()
{
    return ::getpwuid(::geteuid())->pw_name;
}

bool MakeSampleTermBase(const std::string& path, const char* userName)
{
    // A file left from an earlier run would otherwise still be there; that there may be none to
    // remove is fine, so the result is ignored.
    std::remove(path.c_str());
    if (!CreateTermBaseDatabase(path.c_str()))
        return false;
    CDaoDatabase db;
    try {
        db.Open(path.c_str());
        CString sql;
        sql.Format("INSERT INTO GDUser (UserID, Username) VALUES (1, '%s')", userName);
        db.Execute(sql);
        // User 1 shows English (1033) first and German (1031) second. French is not among the
        // user's languages, though one term is stored in it.
        db.Execute("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (1, 1033, 1)");
        db.Execute("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (1, 1031, 2)");
        // The gaps are deliberate test ground: concept 2 has only a French term and concept 4 only
        // a German one, while 1 and 3 have both shown languages. Moving through the concepts
        // therefore goes 1, 3, 4.
        const struct {
            long conceptID, lcid;
            const char* text;
        } terms[] = {{1, 1033, "keyboard"}, {1, 1031, "Tastatur"}, {2, 1036, "souris"},
                     {3, 1033, "screen"},   {3, 1031, "Bildschirm"}, {4, 1031, "Drucker"}};
        for (const auto& t : terms) {
            sql.Format("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                       "VALUES (%ld, %ld, 1, '%s', '%s')",
                       t.conceptID, t.lcid, t.text, t.text);
            db.Execute(sql);
        }
        // The inserts above bypass the program's numbering, so the counter is set by hand to one
        // past the highest concept, 4; left alone, a new concept could get a number already taken.
        db.Execute("UPDATE GDSettings SET NextConceptID = 5");
        db.Close();
    } catch (CDaoException* e) {
        // The exception arrives as a pointer, and whoever catches it must release it with Delete.
        e->Delete();
        return false;
    }
    return true;
}

// Works only once on a file, as the field numbers are fixed, and needs MakeSampleTermBase to have
// run on it.
bool AddSampleFields(const std::string& path)
{
    CStyleFont value;
    value.SetCharSet(0);
    // Copied after the character set is chosen, so both styles share it and differ only in the
    // caption's bold and colour.
    CStyleFont caption = value;
    caption.SetBold(TRUE);
    caption.SetColor(RGB(128, 64, 64));
    const char* statements[] = {
        "INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (1, 'Definition', 0, 0, 0)",
        "INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (2, 'Domain', 1, 0, 1)",
        "INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (3, 'Note', 0, 0, 0)",
        "INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (4, 'Status', 1, 0, 0)",
        "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (2, 1, 'Computing')",
        "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (2, 2, 'Office &amp; Home')",
        "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (2, 3, 'Hardware')",
        "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (4, 1, 'approved')",
        "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (4, 2, 'draft')",
        "INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, IndexString) "
        "VALUES (1, 1033, 1, 1, '<B>Input</B> device with keys', 'input device with keys')",
        "INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1033, 1, 2, 1)",
        "INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1033, 1, 2, 3)",
    };
    CDaoDatabase db;
    try {
        db.Open(path.c_str());
        for (const char* sql : statements)
            db.Execute(sql);
        // Field 3 is left out and so stays hidden. The order is the position in this array, not
        // the field number: field 4 is stored with order 3.
        const long layout[] = {1, 2, 4};
        for (long i = 0; i < 3; ++i) {
            CString sql;
            // The casts are needed because Format takes variable arguments and must be handed
            // plain character pointers. The temporary strings behind them live until the call is
            // over.
            sql.Format("INSERT INTO GDUserLanguageFields (UserID, LCID, FieldID, FieldOrder, FieldStyle, CaptionStyle) "
                       "VALUES (1, 1033, %ld, %ld, '%s', '%s')",
                       layout[i], i + 1, static_cast<LPCSTR>(value.ToString()), static_cast<LPCSTR>(caption.ToString()));
            db.Execute(sql);
        }
        db.Close();
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    return true;
}
