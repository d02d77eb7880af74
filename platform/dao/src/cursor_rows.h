// Helpers the cursors share: the columns of a statement as DAO describes
// them, and the writing of one table row by its key, each one unit of work.
#pragma once

#include <string>
#include <vector>

#include "cursor.h"

namespace dao_detail {

class Statement;

std::vector<ColumnInfo> StatementColumns(Connection& connection, const Statement& statement);

// The values go to the columns' source fields, as the fields keep them;
// "field cannot be updated" for a computed column, "record is deleted" when
// the row is gone.
void UpdateRowByKey(Connection& connection, const std::string& table, const std::vector<ColumnInfo>& columns,
                    const RowValues& values, long long rowid);
long long InsertRow(Connection& connection, const std::string& table, const std::vector<ColumnInfo>& columns,
                    const RowValues& values);
void DeleteRowByKey(Connection& connection, const std::string& table, long long rowid);

} // namespace dao_detail
