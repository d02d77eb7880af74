#include "dao/bulkwrite.h"

#include <sqlite3.h>

#include <string>

#include "connection.h"
#include "dao/database.h"

namespace {

constexpr long long kTempStoreMemory = 2;

sqlite3* HandleOf(CDaoDatabase* pDatabase)
{
    if (pDatabase == nullptr || !pDatabase->IsOpen() || pDatabase->GetConnection() == nullptr)
        return nullptr;
    return pDatabase->GetConnection()->Handle();
}

bool ReadPragma(sqlite3* db, const char* name, long long& value)
{
    const std::string sql = std::string("PRAGMA ") + name;
    sqlite3_stmt* stmt = nullptr;
    const bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW;
    if (ok)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return ok;
}

bool WritePragma(sqlite3* db, const char* name, long long value)
{
    const std::string sql = std::string("PRAGMA ") + name + " = " + std::to_string(value);
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

CDaoBulkWriteScope::CDaoBulkWriteScope(CDaoDatabase* pDatabase, long nCacheKiB) : m_pDatabase(pDatabase)
{
    sqlite3* db = HandleOf(pDatabase);
    if (db == nullptr)
        return;
    // Only ever more cache: a larger one set by someone else stays.
    long long pageSize = 0;
    if (nCacheKiB > 0 && ReadPragma(db, "cache_size", m_nPreviousCache) && ReadPragma(db, "page_size", pageSize)) {
        // SQLite reports a negative cache_size in KiB and a positive one in pages: -2000 is 2000
        // KiB, and 500 pages of 4096 bytes are also 2000 KiB.
        const long long previousKiB = m_nPreviousCache < 0 ? -m_nPreviousCache : m_nPreviousCache * pageSize / 1024;
        if (previousKiB < nCacheKiB)
            m_bCacheSet = WritePragma(db, "cache_size", -static_cast<long long>(nCacheKiB));
    }
    if (ReadPragma(db, "temp_store", m_nPreviousTempStore) && m_nPreviousTempStore != kTempStoreMemory)
        m_bTempStoreSet = WritePragma(db, "temp_store", kTempStoreMemory);
}

CDaoBulkWriteScope::~CDaoBulkWriteScope()
{
    // The handle is looked up again because the database may have been closed meanwhile; the
    // object itself must outlive the scope.
    sqlite3* db = HandleOf(m_pDatabase);
    if (db == nullptr)
        return;
    if (m_bCacheSet)
        WritePragma(db, "cache_size", m_nPreviousCache);
    if (m_bTempStoreSet)
        WritePragma(db, "temp_store", m_nPreviousTempStore);
}
