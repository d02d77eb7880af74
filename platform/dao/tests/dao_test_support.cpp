/*
 * Gives the tests their file names, error numbers, tables and an independent look at what was
 * written. Tables are built through the DAO classes, while the query helper opens the same path
 * with SQLite itself, so a test can compare what the layer wrote with what is in the file. Bad
 * input to the helpers is reported as a test failure and they then return a usable value. The
 * fixture creates its database from a fresh path before a test and closes it afterwards.
 */
#include "dao_test_support.h"

#include <atomic>
#include <cstdlib>
#include <sqlite3.h>
#include <sstream>

namespace dao_test {

// The name joins the folder, the running test, a counter and the stem: the first call in a test
// Foo with "test.mdb" gives "/tmp/Foo-1-test.mdb" when K63_TEST_DIR is unset. The counter is
// shared by the whole process and atomic, so two threads cannot draw the same number.
std::string FreshPath(const std::string& stem)
{
    static std::atomic<int> counter{0};
    const char* folder = getenv("K63_TEST_DIR");
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->name()) : "test";
    // Parameterized tests have names such as "Name/0", and the slash would otherwise be read as a
    // folder.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return std::string(folder != nullptr ? folder : "/tmp") + "/" + name + "-" + std::to_string(++counter) + "-" +
           stem;
}

LONG ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (CDaoException* e) {
        // The code is read before Delete, which ends the exception and its error info. An
        // exception without info gives -1, so it cannot pass for the 0 of a normal return.
        const LONG code = e->m_pErrorInfo != NULL ? e->m_pErrorInfo->m_lErrorCode : -1;
        e->Delete();
        return code;
    }
    return 0;
}

std::string TextOf(const COleVariant& value)
{
    if (value.vt != VT_BSTR)
        return "<not text>";
    // The length comes from the BSTR's byte count, not from a terminator, so zero bytes inside the
    // text are kept.
    return std::string(V_BSTRT(&value), SysStringByteLen(value.bstrVal));
}

Rows RawQuery(const std::string& path, const std::string& sql)
{
    Rows rows;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is a failure instead of a new empty database.
    // SQLite can hand back a handle even when the open fails, hence the close on that path.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        sqlite3_close(db);
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // SQLite returns a null pointer for a Null value. The text it returns lasts only until
            // the next step, so it is copied into the row here.
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

short TypeNamed(const std::string& name)
{
    // The names are matched exactly, including case. An unknown one fails the test but still
    // yields dbLong, so the caller can finish building the table.
    static const std::pair<const char*, short> kTypes[] = {
        {"Boolean", dbBoolean}, {"Byte", dbByte},     {"Integer", dbInteger}, {"Long", dbLong},
        {"Currency", dbCurrency}, {"Single", dbSingle}, {"Double", dbDouble}, {"Date", dbDate},
        {"Binary", dbBinary},   {"Text", dbText},     {"LongBinary", dbLongBinary}, {"Memo", dbMemo}};
    for (const auto& [typeName, type] : kTypes) {
        if (name == typeName)
            return type;
    }
    ADD_FAILURE() << "no field type " << name;
    return dbLong;
}

} // namespace

void AddTable(CDaoDatabase& db, const char* name, const std::vector<std::string>& fields,
              const std::vector<std::string>& indexes)
{
    CDaoTableDef table(&db);
    table.Create(name);
    for (const std::string& field : fields) {
        const std::vector<std::string> parts = Split(field, ':');
        // Size and attributes are optional and default to 0: "IndexString:Text:255" gives size 255
        // and attributes 0. Name and type must be present, as both parts are read without a check.
        table.CreateField(parts[0].c_str(), TypeNamed(parts[1]),
                          parts.size() > 2 ? std::stol(parts[2]) : 0, parts.size() > 3 ? std::stol(parts[3]) : 0);
    }
    for (const std::string& index : indexes) {
        const std::vector<std::string> parts = Split(index, ':');
        const std::vector<std::string> names = Split(parts[1], ',');
        // The index info holds a bare pointer into this vector, which therefore has to live until
        // CreateIndex has returned.
        std::vector<CDaoIndexFieldInfo> infos(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            infos[i].m_bDescending = names[i][0] == '-';
            infos[i].m_strName = names[i].c_str() + (infos[i].m_bDescending ? 1 : 0);
        }
        CDaoIndexInfo info;
        info.m_strName = parts[0].c_str();
        info.m_pFieldInfos = infos.data();
        info.m_nFields = static_cast<short>(infos.size());
        const std::string flags = parts.size() > 2 ? parts[2] : "";
        info.m_bPrimary = flags.find('P') != std::string::npos;
        info.m_bUnique = flags.find('U') != std::string::npos;
        info.m_bRequired = flags.find('R') != std::string::npos;
        table.CreateIndex(info);
    }
    // Fields and indexes are collected on the definition first, and Append then adds the finished
    // table to the database.
    table.Append();
}

void DaoFileTest::SetUp()
{
    m_path = FreshPath("test.mdb");
    m_db.Create(m_path.c_str());
}

void DaoFileTest::TearDown()
{
    m_db.Close();
}

} // namespace dao_test
