// SQLite failures as the engine's errors: the number and text a Jet
// database would give for the same failure.
#pragma once

#include <string>

struct sqlite3;

namespace dao_detail {

// Raises the CDaoException that stands for the connection's last failure
// (rc is the result code the call returned). lpszStatement names the
// statement in syntax errors.
[[noreturn]] void ThrowSqliteError(sqlite3* db, int rc, const std::string& statement = std::string());

// The DAO name of a SQLite index ("T$I" gives "I").
std::string DaoIndexName(const std::string& sqliteIndexName);

} // namespace dao_detail
