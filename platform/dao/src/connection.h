// One open database file: the SQLite connection with the layer's functions,
// its prepared statements, its sharing with other opens, and the
// transactions that make every write of the layer one unit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jet_translate.h"
#include "lock_wait.h"
#include "select_shape.h"
#include "share_lock.h"
#include "value.h"
#include "writer_turns.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao_detail {

class Connection;
struct TableSchema;

// A prepared statement borrowed from the connection: reset when it goes.
class Statement {
public:
    Statement() = default;
    Statement(Connection* connection, sqlite3_stmt* stmt, bool cached, std::string sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    sqlite3_stmt* Get() const { return m_stmt; }
    const std::string& Sql() const { return m_sql; }

    void Bind(int index, const DaoValue& value); // 1-based
    void BindInt(int index, long long value);
    // TRUE with a row; FALSE when done; a failure raises the engine's error.
    bool Step();
    void Reset();

    int ColumnCount() const;
    DaoValue Column(int column) const;
    std::string ColumnName(int column) const;

private:
    Connection* m_connection = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_cached = false;
    std::string m_sql;

    void Finish();
};

class Connection {
public:
    struct OpenOptions {
        bool exclusive = false;
        bool readOnly = false;
        bool create = false;
    };

    // Opens (or, with create, makes) the file; raises the engine's error.
    static std::unique_ptr<Connection> Open(const std::string& path, const OpenOptions& options);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return m_db; }
    const std::string& Path() const { return m_path; }
    bool IsReadOnly() const { return m_readOnly; }

    // Kept prepared for reuse when cache is set (the layer's own statements).
    Statement Prepare(const std::string& sql, bool cache = true);
    // The same without raising: SQLite's result code, and its message when
    // the statement cannot be prepared.
    int TryPrepare(const std::string& sql, bool cache, Statement* pStatement, std::string* pMessage);

    // Jet statements already translated (with the names found to be
    // parameters), by their text; forgotten when the schema changes.
    // Shared: a statement run again and again takes its translation without a copy.
    std::shared_ptr<const JetStatement> FindTranslation(const std::string& key) const;
    void KeepTranslation(const std::string& key, std::shared_ptr<const JetStatement> statement);
    // The parts of a SELECT that is run again and again (a query
    // definition's), read from its text once.
    SelectShape KeptShapeOf(const std::string& jet);
    // Runs a statement that returns no rows.
    void Exec(const std::string& sql);
    // The same for the few statements that open and close units of work:
    // they come with every write, so they stay prepared.
    void ExecUnitOfWork(const char* sql);
    long RecordsAffected() const;

    // The workspace's transactions, nestable.
    void BeginTrans();
    // A transaction that writes: it takes the write lock at once (waiting
    // for it as for any lock), so two writers queue instead of one failing
    // when both read first and then want to write.
    void BeginWriteTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return m_userDepth; }
    bool InTransaction() const;

    // The layer's description of a table, fresh for the file's current schema
    // (NULL when there is no such table).
    const TableSchema* FindTable(const std::string& name);
    // Forgets what it knows of the schema (after the layer changed it).
    void SchemaChanged();
    long long SchemaVersion();

    // See CDaoDatabase::GetChangeStamp.
    unsigned long long ChangeStamp();
    // See CDaoDatabase::GetOwnChanges.
    unsigned long long OwnChanges() const;

    // Whether the layer's catalogue tables exist (made on the first change of
    // the schema).
    bool HasCatalogue();
    void EnsureCatalogue();

private:
    Connection() = default;
    friend class Statement;
    friend class WriteScope;

    sqlite3* m_db = nullptr;
    std::string m_path;
    bool m_readOnly = false;
    ShareLock m_share;
    LockWait m_lockWait;
    // Set while the write lock is being taken: waiting for it is a turn.
    WriterTurns* m_writerTurns = nullptr;
    int m_userDepth = 0;
    // The outermost transaction was begun as a writer (BEGIN IMMEDIATE).
    bool m_writerOuter = false;
    long m_lastChanges = 0;
    std::map<std::string, sqlite3_stmt*> m_cache;
    std::map<sqlite3_stmt*, bool> m_cacheInUse;
    long long m_schemaVersion = -1;
    std::map<std::string, std::shared_ptr<TableSchema>> m_tables; // by upper-case name
    std::map<std::string, std::shared_ptr<const JetStatement>> m_translations;
    std::map<std::string, SelectShape> m_shapes;
    int m_catalogue = -1;

    // What the change stamp was last taken from: other connections' commits
    // (data_version), the schema, this connection's row changes and its
    // rollbacks (which undo changes without counting them).
    struct StampSources {
        long long dataVersion = -1;
        long long schemaVersion = -1;
        long long rowChanges = -1;
        unsigned long long rollbacks = 0;
        bool operator==(const StampSources&) const = default;
    };
    StampSources m_stampSources;
    unsigned long long m_rollbacks = 0;
    unsigned long long m_schemaChanges = 0;
    unsigned long long m_changeStamp = 0;

    void ReturnStatement(sqlite3_stmt* stmt);
    // BEGIN IMMEDIATE, in turn with other programs' writers.
    void BeginWriting();
    static int OnBusy(void* pConnection, int attempt);
    void NoteRollback() { ++m_rollbacks; }
    static void OnRollback(void* pConnection);
};

// One unit of writing: a transaction of its own, or a savepoint inside the
// workspace's transaction. Rolled back unless Commit was called.
class WriteScope {
public:
    // immediate: take the write lock at once and read the schema version
    // inside it, so that index changes are checked against the file as it is
    // now and not as this connection saw it last.
    explicit WriteScope(Connection& connection, bool immediate = false);
    // A unit of one SQL statement. SQLite keeps a statement whole by itself,
    // so inside the workspace's transaction it needs no savepoint of its own;
    // a savepoint there made every page the statement touched be copied
    // aside first, which cost a bulk import a fifth of its time.
    struct OneStatement {};
    WriteScope(Connection& connection, OneStatement);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    void Commit();

private:
    Connection& m_connection;
    bool m_savepoint = false;
    bool m_bare = false; // a statement inside the transaction, without a savepoint
    bool m_done = false;
};

} // namespace dao_detail
