// Open database files, their statements and their units of work.
#include "connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>

#include "dao/engine.h"
#include "dao/exception.h"
#include "dao/lockwaitaction.h"
#include "fault_vfs.h"
#include "file_marks.h"
#include "jet_functions.h"
#include "jet_tokens.h"
#include "schema.h"
#include "sqlite_error.h"

namespace {

int g_lockTimeout = 2000;
// About as long as a waiting user is kept elsewhere before being told.
int g_lockWaitLimit = 10000;

// Change stamps come from one sequence, so no two databases share one.
std::atomic<unsigned long long> g_changeStamps{0};

// SQLite counts the memory it takes only for its statistics, which nothing
// here reads; the count took a process-wide lock on every allocation, a
// twentieth of a bulk insert's time. It can be turned off only before SQLite
// starts, so this runs before the first file is opened.
void DropMemoryStatistics()
{
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)done;
}

} // namespace

void DaoSetLockTimeout(int nMilliseconds)
{
    g_lockTimeout = nMilliseconds < 0 ? 0 : nMilliseconds;
}

int DaoGetLockTimeout()
{
    return g_lockTimeout;
}

void DaoSetLockWaitLimit(int nMilliseconds)
{
    g_lockWaitLimit = nMilliseconds < 0 ? 0 : nMilliseconds;
}

int DaoGetLockWaitLimit()
{
    return g_lockWaitLimit;
}

namespace dao_detail {

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string UpperName(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

} // namespace

// ---- Statement ---------------------------------------------------------------

Statement::Statement(Connection* connection, sqlite3_stmt* stmt, bool cached, std::string sql)
    : m_connection(connection), m_stmt(stmt), m_cached(cached), m_sql(std::move(sql))
{
}

Statement::Statement(Statement&& other) noexcept
{
    *this = std::move(other);
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        Finish();
        m_connection = other.m_connection;
        m_stmt = other.m_stmt;
        m_cached = other.m_cached;
        m_sql = std::move(other.m_sql);
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    Finish();
}

void Statement::Finish()
{
    if (m_stmt == nullptr)
        return;
    if (m_cached) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_connection->ReturnStatement(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
}

void Statement::Bind(int index, const DaoValue& value)
{
    BindValue(m_stmt, index, value);
}

void Statement::BindInt(int index, long long value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

bool Statement::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        m_connection->m_lastChanges = sqlite3_changes(m_connection->m_db);
        return false;
    }
    sqlite3_reset(m_stmt);
    ThrowSqliteError(m_connection->m_db, rc, m_sql);
}

void Statement::Reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

DaoValue Statement::Column(int column) const
{
    return ReadColumn(m_stmt, column);
}

std::string Statement::ColumnName(int column) const
{
    const char* name = sqlite3_column_name(m_stmt, column);
    return name != nullptr ? name : "";
}

// ---- Connection --------------------------------------------------------------

std::unique_ptr<Connection> Connection::Open(const std::string& path, const OpenOptions& options)
{
    DropMemoryStatistics();
    // Its statements wait for another user's lock once, together.
    const CDaoLockWaitAction action;
    if (path.empty())
        DaoThrowError(daoErrInvalidPath, path.c_str());
    const bool exists = Exists(path);
    if (options.create && exists)
        DaoThrowError(daoErrDatabaseExists);
    if (!exists && !IsDirectory(ParentOf(path)))
        DaoThrowError(daoErrInvalidPath, path.c_str());
    if (!exists && !options.create)
        DaoThrowError(daoErrFileNotFound, path.c_str());

    std::unique_ptr<Connection> connection(new Connection);
    connection->m_path = path;
    if (exists && !ShareLock::Acquire(path, options.exclusive, &connection->m_share))
        DaoThrowError(daoErrFileInUse, path.c_str());

    // A name that looks like a URI would be read as one.
    const std::string sqlitePath = path.compare(0, 5, "file:") == 0 ? "./" + path : path;
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(sqlitePath.c_str(), &db, flags, FaultVfsName());
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        if ((rc & 0xFF) == SQLITE_NOMEM)
            AfxThrowMemoryException();
        DaoThrowError(exists ? daoErrNoPermission : daoErrInvalidPath, path.c_str());
    }
    connection->m_db = db;
    sqlite3_extended_result_codes(db, 1);
    connection->m_lockWait = LockWait(db, sqlite3_db_filename(db, "main"), connection->m_share);
    sqlite3_busy_handler(db, &Connection::OnBusy, connection.get());
    sqlite3_rollback_hook(db, &Connection::OnRollback, connection.get());
    // The rollback journal (files are shared on network drives, where a
    // write-ahead log cannot work), kept between transactions with its header
    // cleared instead of deleted and made again for each: a commit then costs
    // no file creation, deletion or folder sync, which made storing a unit
    // half as fast again. A journal left larger than 4 MiB by a big
    // transaction is cut back. Other users of the file, in any journal mode,
    // take a journal with a cleared header for what it is: no pending change.
    // Setting it reads the file: refused by another user's lock, the open
    // ends with the refusal.
    const int modeRc = sqlite3_exec(db, "PRAGMA journal_mode = PERSIST", nullptr, nullptr, nullptr);
    if ((modeRc & 0xFF) == SQLITE_BUSY)
        ThrowSqliteError(db, modeRc);
    sqlite3_exec(db, "PRAGMA journal_size_limit = 4194304", nullptr, nullptr, nullptr);
    RegisterJetFunctions(db);

    if (options.create) {
        // The share is taken once the file exists, before anything is in it.
        if (!ShareLock::Acquire(path, options.exclusive, &connection->m_share))
            DaoThrowError(daoErrFileInUse, path.c_str());
        connection->EnsureCatalogue();
    } else {
        // Reading the header tells a database from any other file.
        sqlite3_stmt* probe = nullptr;
        int probeRc = sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &probe, nullptr);
        if (probeRc == SQLITE_OK)
            probeRc = sqlite3_step(probe);
        sqlite3_finalize(probe);
        if (probeRc != SQLITE_ROW) {
            if ((probeRc & 0xFF) == SQLITE_NOTADB)
                DaoThrowError(daoErrUnrecognizedFormat, path.c_str());
            ThrowSqliteError(db, probeRc);
        }
    }
    connection->m_readOnly = sqlite3_db_readonly(db, "main") == 1;
    return connection;
}

Connection::~Connection()
{
    for (auto& [sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    m_cache.clear();
    if (m_db != nullptr) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The journal kept between transactions goes with the file's close:
        // nothing is left beside it. SQLite deletes it only when it can take
        // the write lock, so never under another user's transaction; users
        // between transactions make it again with their next one. A close
        // waits for nobody: while another user writes, the journal stays.
        if (!m_readOnly) {
            sqlite3_busy_handler(m_db, nullptr, nullptr);
            sqlite3_exec(m_db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(m_db);
    }
    m_share.Release();
}

Statement Connection::Prepare(const std::string& sql, bool cache)
{
    Statement statement;
    std::string message;
    const int rc = TryPrepare(sql, cache, &statement, &message);
    if (rc != SQLITE_OK)
        ThrowSqliteError(m_db, rc, sql);
    return statement;
}

int Connection::TryPrepare(const std::string& sql, bool cache, Statement* pStatement, std::string* pMessage)
{
    if (cache) {
        auto found = m_cache.find(sql);
        if (found != m_cache.end() && !m_cacheInUse[found->second]) {
            m_cacheInUse[found->second] = true;
            *pStatement = Statement(this, found->second, true, sql);
            return SQLITE_OK;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()),
                                      cache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        *pMessage = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        return rc;
    }
    if (stmt == nullptr) // nothing but blanks
        DaoThrowError(daoErrSyntax, sql.c_str());
    if (cache && m_cache.find(sql) == m_cache.end()) {
        m_cache[sql] = stmt;
        m_cacheInUse[stmt] = true;
        *pStatement = Statement(this, stmt, true, sql);
    } else {
        *pStatement = Statement(this, stmt, false, sql);
    }
    return SQLITE_OK;
}

std::shared_ptr<const JetStatement> Connection::FindTranslation(const std::string& key) const
{
    auto found = m_translations.find(key);
    return found != m_translations.end() ? found->second : nullptr;
}

void Connection::KeepTranslation(const std::string& key, std::shared_ptr<const JetStatement> statement)
{
    // Statements with their values written in come and go: a bounded store.
    constexpr size_t kMaxTranslations = 512;
    if (m_translations.size() >= kMaxTranslations)
        m_translations.clear();
    m_translations[key] = std::move(statement);
}

SelectShape Connection::KeptShapeOf(const std::string& jet)
{
    // The text alone decides the shape; bounded as the translations are.
    constexpr size_t kMaxShapes = 512;
    const auto found = m_shapes.find(jet);
    if (found != m_shapes.end())
        return found->second;
    if (m_shapes.size() >= kMaxShapes)
        m_shapes.clear();
    return m_shapes.emplace(jet, AnalyzeSelect(jet)).first->second;
}

void Connection::ReturnStatement(sqlite3_stmt* stmt)
{
    m_cacheInUse[stmt] = false;
}

void Connection::Exec(const std::string& sql)
{
    Statement statement = Prepare(sql, false);
    while (statement.Step()) {
    }
}

void Connection::ExecUnitOfWork(const char* sql)
{
    Statement statement = Prepare(sql, true);
    while (statement.Step()) {
    }
}

long Connection::RecordsAffected() const
{
    return m_lastChanges;
}

void Connection::BeginTrans()
{
    ExecUnitOfWork("SAVEPOINT dao_trans");
    ++m_userDepth;
}

bool Connection::InTransaction() const
{
    return m_db != nullptr && !sqlite3_get_autocommit(m_db);
}

void Connection::BeginWriteTrans()
{
    if (m_readOnly || m_userDepth > 0 || !sqlite3_get_autocommit(m_db)) {
        BeginTrans();
        return;
    }
    BeginWriting();
    try {
        ExecUnitOfWork("SAVEPOINT dao_trans");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_writerOuter = true;
    ++m_userDepth;
}

void Connection::CommitTrans()
{
    if (m_userDepth == 0)
        DaoThrowError(daoErrInvalidOperation);
    try {
        const CommittingMark committing(m_userDepth == 1 ? m_share.Descriptor() : -1);
        ExecUnitOfWork("RELEASE dao_trans");
        if (m_userDepth == 1 && m_writerOuter && !sqlite3_get_autocommit(m_db))
            ExecUnitOfWork("COMMIT");
    } catch (...) {
        // A commit that cannot finish (another user reads) leaves nothing
        // half done: the transaction is given up as a whole.
        if (m_userDepth == 1 && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        NoteRollback();
        m_userDepth = 0;
        m_writerOuter = false;
        throw;
    }
    if (--m_userDepth == 0)
        m_writerOuter = false;
}

void Connection::Rollback()
{
    if (m_userDepth == 0)
        DaoThrowError(daoErrInvalidOperation);
    --m_userDepth;
    if (sqlite3_get_autocommit(m_db)) {
        m_userDepth = 0; // SQLite ended it already (a failed commit or a full disk)
        m_writerOuter = false;
        return;
    }
    sqlite3_exec(m_db, "ROLLBACK TO dao_trans", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "RELEASE dao_trans", nullptr, nullptr, nullptr);
    if (m_userDepth == 0 && m_writerOuter) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_writerOuter = false;
    }
    NoteRollback();
    SchemaChanged();
}

int Connection::OnBusy(void* pConnection, int attempt)
{
    auto* connection = static_cast<Connection*>(pConnection);
    if (connection->m_writerTurns != nullptr)
        connection->m_writerTurns->StartWaiting();
    return connection->m_lockWait.KeepWaiting(attempt) ? 1 : 0;
}

void Connection::BeginWriting()
{
    WriterTurns turns(m_share.Descriptor());
    turns.LetWaitingWritersGoFirst(std::chrono::milliseconds(g_lockTimeout));
    m_writerTurns = &turns;
    try {
        ExecUnitOfWork("BEGIN IMMEDIATE");
    } catch (...) {
        m_writerTurns = nullptr;
        throw;
    }
    m_writerTurns = nullptr;
}

void Connection::OnRollback(void* pConnection)
{
    static_cast<Connection*>(pConnection)->NoteRollback();
}

unsigned long long Connection::ChangeStamp()
{
    StampSources now;
    {
        Statement statement = Prepare("PRAGMA data_version");
        now.dataVersion = statement.Step() ? statement.Column(0).AsInteger() : -1;
    }
    now.schemaVersion = SchemaVersion();
    now.rowChanges = sqlite3_total_changes64(m_db);
    now.rollbacks = m_rollbacks;
    if (m_changeStamp == 0 || !(now == m_stampSources)) {
        m_stampSources = now;
        m_changeStamp = ++g_changeStamps;
    }
    return m_changeStamp;
}

unsigned long long Connection::OwnChanges() const
{
    return static_cast<unsigned long long>(sqlite3_total_changes64(m_db)) + m_rollbacks + m_schemaChanges;
}

long long Connection::SchemaVersion()
{
    Statement statement = Prepare("PRAGMA schema_version");
    return statement.Step() ? statement.Column(0).AsInteger() : 0;
}

const TableSchema* Connection::FindTable(const std::string& name)
{
    const long long version = SchemaVersion();
    if (version != m_schemaVersion) {
        m_tables.clear();
        m_translations.clear();
        m_catalogue = -1;
        m_schemaVersion = version;
    }
    const std::string key = UpperName(name);
    auto found = m_tables.find(key);
    if (found != m_tables.end())
        return found->second.get();
    auto schema = std::make_shared<TableSchema>();
    if (!LoadTable(*this, name, schema.get()))
        return nullptr;
    m_tables[key] = schema;
    return schema.get();
}

void Connection::SchemaChanged()
{
    ++m_schemaChanges;
    m_tables.clear();
    m_translations.clear();
    m_catalogue = -1;
    m_schemaVersion = -1;
}

bool Connection::HasCatalogue()
{
    if (m_catalogue < 0) {
        Statement statement =
            Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'MSysFields'");
        m_catalogue = statement.Step() && statement.Column(0).AsInteger() > 0 ? 1 : 0;
    }
    return m_catalogue == 1;
}

void Connection::EnsureCatalogue()
{
    if (HasCatalogue())
        return;
    WriteScope scope(*this);
    Exec(kFieldCatalogue);
    Exec(kIndexCatalogue);
    scope.Commit();
    SchemaChanged();
}

// ---- WriteScope --------------------------------------------------------------

WriteScope::WriteScope(Connection& connection, bool immediate) : m_connection(connection)
{
    if (sqlite3_get_autocommit(connection.m_db)) {
        connection.BeginWriting();
    } else {
        connection.ExecUnitOfWork("SAVEPOINT dao_write");
        m_savepoint = true;
    }
    if (immediate)
        connection.SchemaVersion();
}

WriteScope::WriteScope(Connection& connection, OneStatement) : m_connection(connection)
{
    if (sqlite3_get_autocommit(connection.m_db))
        connection.BeginWriting();
    else
        m_bare = true;
}

WriteScope::~WriteScope()
{
    if (m_done)
        return;
    sqlite3* db = m_connection.m_db;
    if (m_bare) {
        // The failed statement has undone its own changes.
    } else if (m_savepoint) {
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK TO dao_write", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "RELEASE dao_write", nullptr, nullptr, nullptr);
        }
    } else if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    m_connection.NoteRollback();
    m_connection.SchemaChanged();
}

void WriteScope::Commit()
{
    if (m_savepoint) {
        m_connection.ExecUnitOfWork("RELEASE dao_write");
    } else if (!m_bare) {
        const CommittingMark committing(m_connection.m_share.Descriptor());
        m_connection.ExecUnitOfWork("COMMIT");
    }
    m_done = true;
}

} // namespace dao_detail
