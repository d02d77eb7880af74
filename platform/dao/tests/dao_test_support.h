// Shared pieces of the database layer's tests: fresh file names in the test
// folder, the engine error a call raises, and a plain SQLite view of a file
// (what any other tool sees in it).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dao/dao.h"

namespace dao_test {

// A file name in the test's private folder that no earlier call returned.
std::string FreshPath(const std::string& stem);

// The engine error number the call raised (0 when it returned normally).
LONG ErrorOf(const std::function<void()>& call);

// The 8-bit text of a VT_BSTR field value.
std::string TextOf(const COleVariant& value);

// Rows of a query run on the file with SQLite itself (opened for writing, as
// any user opens it), each value as text ("NULL" for Null).
using Rows = std::vector<std::vector<std::string>>;
Rows RawQuery(const std::string& path, const std::string& sql);

// Adds a table from a list of fields ("Name:Type:size:attributes", Type as
// DAO names it: Long, Text, Memo ...) and index
// descriptions ("Name:field1,-field2:flags", - for descending, flags any of
// P primary, U unique, R required).
void AddTable(CDaoDatabase& db, const char* name, const std::vector<std::string>& fields,
              const std::vector<std::string>& indexes = {});

// A database file made fresh for each test, closed and left behind at the end.
class DaoFileTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string m_path;
    CDaoDatabase m_db;
};

} // namespace dao_test
