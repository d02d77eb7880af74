/*
 * Gives each test its own termbase file, opened as the session, and the means to fill it and read
 * it back as text. SetUp calls SwitchToFreshTermBase, and a test may call it again to get an empty
 * target for an import. Exec, AddTerm and FillSample write through Db(), the session's current
 * database, so they act on the termbase opened last. Query turns rows into strings and Dump joins
 * them, so that two termbases can be compared with a plain string comparison.
 */
#include "tbx_fixture.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbtext.h"

namespace tbx_test {

// The process number keeps parallel test runs apart and the counter keeps calls within one run
// apart. With K63_TEST_DIR unset, a first call for lines.txt in process 4711 gives
// /tmp/tbx-4711-1-lines.txt. No file is created here.
std::string FreshPath(const std::string& stem)
{
    static std::atomic<int> counter{0};
    const char* folder = getenv("K63_TEST_DIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/tbx-" + std::to_string(getpid()) + "-" +
           std::to_string(++counter) + "-" + stem;
}

// Binary mode keeps line ends and marks as they are in the file. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

Rows Query(CDaoDatabase& db, const char* sql)
{
    Rows rows;
    CDaoRecordset set(&db);
    set.Open(dbOpenSnapshot, sql);
    const int n = set.GetFieldCount();
    for (; !set.IsEOF(); set.MoveNext()) {
        std::vector<std::string> row;
        for (int i = 0; i < n; ++i) {
            COleVariant value = set.GetFieldValue(i);
            if (value.vt == VT_NULL)
                row.push_back("NULL");
            else if (value.vt == VT_BSTR)
                row.push_back(std::string(V_BSTRT(&value), SysStringByteLen(value.bstrVal)));
            else if (value.vt == VT_I4)
                row.push_back(std::to_string(value.lVal));
            else if (value.vt == VT_I2)
                row.push_back(std::to_string(value.iVal));
            else
                row.push_back(std::to_string(value.dblVal));
        }
        rows.push_back(row);
    }
    set.Close();
    return rows;
}

// Writes one line per row with a bar after each value, such as 1|1|Law| for a pick-list value, and
// a line of dashes after each table. Dates, users and format columns are left out, so termbases
// filled at different times can still compare equal.
std::string Dump(CDaoDatabase& db)
{
    std::string out;
    for (const char* sql :
         {"SELECT FieldID, FieldName, FieldType, FieldLength, AllowMultiple FROM GDFields ORDER BY FieldID",
          "SELECT FieldID, ValueID, AttributeValue FROM GDAttributes ORDER BY FieldID, ValueID",
          "SELECT ConceptID, LCID, LangIndex, GDString, IndexString FROM GDMain ORDER BY ConceptID, LCID, LangIndex",
          "SELECT ConceptID, LCID, LangIndex, FieldID, TextValue FROM GDTextValues ORDER BY ConceptID, LCID, LangIndex, FieldID",
          "SELECT ConceptID, LCID, LangIndex, FieldID, ValueID FROM GDAttributeValues ORDER BY ConceptID, LCID, LangIndex, FieldID"}) {
        for (const auto& row : Query(db, sql)) {
            for (const std::string& value : row)
                out += value + "|";
            out += "\n";
        }
        out += "--\n";
    }
    return out;
}

void ExchangeTest::SetUp()
{
    SwitchToFreshTermBase();
}

void ExchangeTest::TearDown()
{
    m_session.Close();
}

// The session is closed first because it holds one database at a time here; the earlier file stays
// on disk.
void ExchangeTest::SwitchToFreshTermBase()
{
    m_session.Close();
    m_path = FreshPath("test.tdb");
    ASSERT_TRUE(CreateTermBaseDatabase(m_path.c_str()));
    ASSERT_TRUE(m_session.Open(m_path.c_str()));
}

void ExchangeTest::Exec(const char* sql)
{
    // The flag turns a failed statement into an error instead of letting the test run on with rows
    // missing.
    Db().Execute(sql, dbFailOnError);
}

// GDString receives the text exactly as given, tags included, while the index string is derived
// from a wide copy of it.
void ExchangeTest::AddTerm(long conceptID, long lcid, long langIndex, const char* text)
{
    CUString wide;
    Utf8ToUnicode(text, wide);
    wide = StripQuoteChars(wide, lcid);
    MakeIndexString(wide, lcid);
    CDaoQueryDef query(&Db());
    query.Create(NULL, "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString, DateCreated, "
                       "DateModified, UserIDCreated, UserIDModified) VALUES (pC, pL, pI, pS, pX, pD, pD, 1, 1)");
    // Parameters are set by position, in the order the statement first names them. pD is number 5
    // and fills both date columns.
    query.SetParamValue(0, COleVariant(conceptID));
    query.SetParamValue(1, COleVariant(lcid));
    query.SetParamValue(2, COleVariant(langIndex));
    query.SetParamValue(3, COleVariant(text, VT_BSTRT));
    query.SetParamValue(4, COleVariant(static_cast<LPCSTR>(IndexStringColumn(wide)), VT_BSTRT));
    query.SetParamValue(5, COleVariant(COleDateTime(2002, 3, 7, 9, 5, 0)));
    query.Execute(dbFailOnError);
    query.Close();
}

// Concept 1 has terms in both languages and carries the values; concept 2 has only an English
// term. The second Domain value belongs to no term.
void ExchangeTest::FillSample()
{
    Exec("INSERT INTO GDUser (UserID, Username) VALUES (1, 'anna')");
    Exec("INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (1, 'Domain', 1, 50, 1)");
    Exec("INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (2, 'Note', 0, 250, 0)");
    Exec("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue, AttributeFormat) VALUES (1, 1, 'Law', '1')");
    Exec("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue, AttributeFormat) VALUES (1, 2, 'R&amp;D', '1')");
    AddTerm(1, 1033, 1, "<B>court</B>");
    AddTerm(1, 1031, 1, "Gericht");
    AddTerm(2, 1033, 1, "tribunal");
    Exec("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1033, 1, 1, 1)");
    Exec("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, TextFormat, IndexString) "
         "VALUES (1, 1033, 1, 2, 'a &amp; b', '1', 'a b')");
    Exec("UPDATE GDSettings SET NextConceptID = 3");
}

} // namespace tbx_test
