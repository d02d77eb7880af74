/*
 * Gives the memory tests their objects, file names and a second way into the file. Tests drive the
 * engine through small wrappers that turn its BSTR and out parameters into plain values, then
 * check the file with SQLite directly, so the engine's own reading code cannot hide a mistake. The
 * raw helpers open and close their own connection on each call. MemoryTest owns the engines it
 * makes and releases them after each test.
 */
#include "memory_fixture.h"

#include <sqlite3.h>

#include <cstdlib>

#include "win/codepage.h"
#include "win/oleauto.h"

namespace tmtest {

std::string FreshPath(const char* stem)
{
    // The counter is shared by all stems, so names differ within one run of the program: "open"
    // and then "taken" give open-1.mdb and taken-2.mdb.
    static int counter = 0;
    const char* folder = std::getenv("K63_TEST_DIR");
    return std::string(folder != NULL ? folder : "/tmp") + "/" + stem + "-" + std::to_string(++counter) + ".mdb";
}

Bstr::Bstr(const char* text)
{
    // With -1 the length includes the closing zero, so "DE" gives 3. If the conversion fails the
    // length is 0, and the buffer still holds one zero, which makes an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(length > 0 ? length : 1), 0);
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    m_bstr = SysAllocString(wide.data());
}

Bstr::~Bstr()
{
    SysFreeString(m_bstr);
}

std::string Take(BSTR bstr)
{
    // A null string and an empty one stay distinguishable: the first gives "<null>", the second
    // "".
    if (bstr == NULL)
        return "<null>";
    const int length = static_cast<int>(SysStringLen(bstr));
    // A UTF-16 unit needs at most three bytes in UTF-8. "DE" reserves 6 bytes and is cut to 2
    // afterwards.
    std::string text(static_cast<size_t>(length) * 3, '\0');
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, bstr, length, text.data(), static_cast<int>(text.size()), NULL,
                                          NULL);
    text.resize(static_cast<size_t>(bytes > 0 ? bytes : 0));
    SysFreeString(bstr);
    return text;
}

Rows RawQuery(const std::string& path, const std::string& sql)
{
    Rows rows;
    sqlite3* db = NULL;
    // Opened without the create flag, so a wrong path fails here and does not leave an empty
    // database behind. SQLite can hand out a handle even when opening fails, so it is closed in
    // that case too.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = NULL;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, NULL) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* value = sqlite3_column_text(stmt, i);
                row.push_back(value != NULL ? reinterpret_cast<const char*>(value) : "NULL");
            }
            rows.push_back(row);
        }
    }
    // The statement must go before the connection, which sqlite3_close would otherwise refuse to
    // close. Finalizing a null statement after a failed prepare does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

void RawExec(const std::string& path, const std::string& sql)
{
    sqlite3* db = NULL;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL), SQLITE_OK);
    char* message = NULL;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), NULL, NULL, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string ColumnsOf(const std::string& path, const std::string& table)
{
    std::string columns;
    // The second column of table_info is the column name. An unknown table gives no rows and so an
    // empty string.
    for (const auto& row : RawQuery(path, "PRAGMA table_info(\"" + table + "\")"))
        columns += (columns.empty() ? "" : ",") + row[1];
    return columns;
}

void MemoryTest::SetUp()
{
    m_tm = new ProbeEngine;
}

void MemoryTest::TearDown()
{
    for (ProbeEngine* other : m_others)
        other->Release();
    m_others.clear();
    if (m_tm != NULL)
        m_tm->Release();
    m_tm = NULL;
}

ProbeEngine* MemoryTest::NewObject()
{
    // The fixture keeps the reference and releases it in TearDown, so a test must not release the
    // object itself.
    m_others.push_back(new ProbeEngine);
    return m_others.back();
}

LONG MemoryTest::Create(CTMDaoEngine* tm, const std::string& path, HRESULT* pHr)
{
    Bstr name(path.c_str());
    LONG retval = -1;
    const HRESULT hr = tm->Create(&name, &retval);
    if (pHr != NULL)
        *pHr = hr;
    return retval;
}

LONG MemoryTest::Open(CTMDaoEngine* tm, const std::string& path)
{
    Bstr name(path.c_str());
    LONG retval = -1;
    // A refused open also returns S_OK; the reason to fail shows only in the returned value, which
    // is 0 on success.
    EXPECT_EQ(tm->Open(&name, &retval), S_OK);
    return retval;
}

LONG MemoryTest::IsOpen(CTMDaoEngine* tm)
{
    LONG retval = -1;
    tm->IsOpen(&retval);
    return retval;
}

LONG MemoryTest::Options(CTMDaoEngine* tm)
{
    LONG retval = -1;
    tm->GetOptions(&retval);
    return retval;
}

std::string MemoryTest::LastError(CTMDaoEngine* tm)
{
    BSTR text = NULL;
    LONG code = -1;
    tm->GetLastError(&text, &code);
    EXPECT_EQ(code, 0);
    return Take(text);
}

std::string MemoryTest::CreateOpenMemory(const char* stem)
{
    const std::string path = FreshPath(stem);
    EXPECT_EQ(Create(m_tm, path), 0) << LastError(m_tm);
    return path;
}

} // namespace tmtest
