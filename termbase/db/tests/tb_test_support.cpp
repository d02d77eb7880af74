/*
 * Gives each test a new termbase file, a log that takes the place of message boxes, and query
 * results as plain text. SetUp creates the file at a path from FreshPath and opens m_db on it;
 * TearDown closes it and leaves the file on disk. Tests put rows in with AddTerm and compare what
 * Query reads back.
 */
#include "tb_test_support.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "termbase/tbschema.h"
#include "termbase/tbsession.h"

namespace tb_test {

// The sink that was set before is kept and put back by the destructor, so nested logs must end in
// reverse order.
MessageLog::MessageLog() : m_pPrevious(AfxSetMessageBoxSink(this)) {}

MessageLog::~MessageLog()
{
    AfxSetMessageBoxSink(m_pPrevious);
}

int MessageLog::Show(const char* text, const char*, UINT)
{
    m_texts.push_back(text != nullptr ? text : "");
    return IDOK;
}

// The process number keeps parallel runs apart and the counter separates calls within one run:
// process 812 might get /tmp/tb-812-1-test.tdb. Nothing is created here.
std::string FreshPath(const std::string& stem)
{
    static std::atomic<int> counter{0};
    const char* folder = getenv("K63_TEST_DIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/tb-" + std::to_string(getpid()) + "-" +
           std::to_string(++counter) + "-" + stem;
}

Rows Query(CDaoDatabase& db, const char* sql)
{
    Rows rows;
    CDaoRecordset set(&db);
    set.Open(dbOpenSnapshot, sql);
    const int n = set.GetFieldCount();
    while (!set.IsEOF()) {
        std::vector<std::string> row;
        for (int i = 0; i < n; ++i) {
            COleVariant value = set.GetFieldValue(i);
            if (value.vt == VT_NULL) {
                row.push_back("NULL");
            } else if (value.vt == VT_BSTR) {
                row.push_back(std::string(V_BSTRT(&value), SysStringByteLen(value.bstrVal)));
            } else if (value.vt == VT_I4) {
                row.push_back(std::to_string(value.lVal));
            } else if (value.vt == VT_I2) {
                row.push_back(std::to_string(value.iVal));
            } else if (value.vt == VT_BOOL) {
                row.push_back(value.boolVal ? "1" : "0");
            } else if (value.vt == VT_UI1) {
                row.push_back(std::to_string(value.bVal));
            } else {
                // Floating values get six decimals, so 1.5 reads "1.500000".
                row.push_back(std::to_string(value.dblVal));
            }
        }
        rows.push_back(row);
        set.MoveNext();
    }
    set.Close();
    return rows;
}

void TermBaseTest::SetUp()
{
    m_path = FreshPath("test.tdb");
    ASSERT_TRUE(CreateTermBaseDatabase(m_path.c_str()));
    m_db.Open(m_path.c_str());
}

void TermBaseTest::TearDown()
{
    // TearDown also runs when SetUp stopped at its assertion, before m_db was opened.
    if (m_db.IsOpen())
        m_db.Close();
}

void TermBaseTest::AddTerm(long conceptID, long lcid, long langIndex, const char* text, const char* index)
{
    CString sql;
    // The texts go between single quotes as they stand, so they must not contain one.
    sql.Format("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES (%ld, %ld, %ld, '%s', '%s')",
               conceptID, lcid, langIndex, text, index);
    // Fixtures that work through a session have closed m_db, so the row goes into the session's
    // database.
    CDaoDatabase* db = m_db.IsOpen() ? &m_db : TermBaseGetDatabase();
    db->Execute(sql, dbFailOnError);
}

} // namespace tb_test
