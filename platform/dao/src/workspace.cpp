// Workspaces, their transactions and the compaction of database files.
#include "dao/workspace.h"

#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>

#include "connection.h"
#include "dao/database.h"
#include "dao/engine.h"
#include "dao/exception.h"
#include "fault_vfs.h"
#include "share_lock.h"
#include "sqlite_error.h"
#include "workspace_session.h"

// Lets a workspace object work on a session, which holds the list of databases and the transaction
// depth. Create makes a session that the object owns and deletes, while Open joins the default
// session that the whole process shares. Transactions run over the open databases of the list: a
// begin opens a level on each connection and raises the depth, and a commit or rollback lowers the
// depth and ends one level on each connection that has one. The list holds plain pointers, so a
// database must be removed before it is destroyed. Compacting and repairing use no session and
// open a connection of their own.
IMPLEMENT_DYNAMIC(CDaoWorkspace, CObject)

namespace dao_detail {

WorkspaceSession* DefaultSession()
{
    // Built on the first call and kept until the process ends, so the pointer stays valid and must
    // never be deleted.
    static WorkspaceSession session{"#Default Workspace#", {}, 0, 0};
    return &session;
}

} // namespace dao_detail

using dao_detail::WorkspaceSession;

namespace {

void ForEachConnection(WorkspaceSession* session, void (dao_detail::Connection::*step)())
{
    for (CDaoDatabase* database : session->databases) {
        if (database->IsOpen())
            (database->GetConnection()->*step)();
    }
}

bool FileExists(LPCSTR path)
{
    struct stat info{};
    // Anything that stat finds counts, a folder as well as a file.
    return stat(path, &info) == 0;
}

} // namespace

CDaoWorkspace::CDaoWorkspace() : m_pSession(NULL), m_bOwnSession(FALSE) {}

CDaoWorkspace::~CDaoWorkspace()
{
    Close();
}

// The user name and password are ignored, and a null name becomes an empty one. The new session
// belongs to this object alone, so another workspace can't reach it by name through Open.
void CDaoWorkspace::Create(LPCSTR lpszName, LPCSTR, LPCSTR)
{
    Close();
    m_pSession = new WorkspaceSession;
    m_pSession->name = lpszName != NULL ? lpszName : "";
    m_pSession->users = 1;
    m_bOwnSession = TRUE;
}

void CDaoWorkspace::Open(LPCSTR lpszName)
{
    // A null or empty name means the default workspace. The name is checked before Close, so a
    // wrong one raises the error and leaves the current session open.
    if (lpszName != NULL && *lpszName != '\0' && !dao_detail::DefaultSession()->name.empty() &&
        CString(lpszName) != dao_detail::DefaultSession()->name.c_str())
        DaoThrowError(daoErrItemNotFound);
    Close();
    m_pSession = dao_detail::DefaultSession();
    ++m_pSession->users;
    m_bOwnSession = FALSE;
}

void CDaoWorkspace::Close()
{
    if (m_pSession == NULL)
        return;
    if (m_bOwnSession) {
        // Closing a workspace of its own rolls back and closes its databases.
        while (m_pSession->depth > 0)
            Rollback();
        // The loop runs over a copy because RemoveDatabase erases from the session's own list,
        // which would upset a loop over it.
        std::vector<CDaoDatabase*> databases = m_pSession->databases;
        for (CDaoDatabase* database : databases)
            database->Close();
        delete m_pSession;
    } else {
        // Leaving the shared session only lowers its count; its databases stay open and its
        // transaction depth stays as it is.
        --m_pSession->users;
    }
    m_pSession = NULL;
    m_bOwnSession = FALSE;
}

BOOL CDaoWorkspace::IsOpen() const
{
    return m_pSession != NULL;
}

CString CDaoWorkspace::GetName()
{
    if (m_pSession == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return m_pSession->name.c_str();
}

CString CDaoWorkspace::GetUserName()
{
    return "admin";
}

short CDaoWorkspace::GetDatabaseCount()
{
    if (m_pSession == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    // Databases that are listed but closed are not counted.
    return static_cast<short>(std::count_if(m_pSession->databases.begin(), m_pSession->databases.end(),
                                            [](CDaoDatabase* db) { return db->IsOpen(); }));
}

void CDaoWorkspace::AddDatabase(CDaoDatabase* pDatabase)
{
    if (m_pSession != NULL)
        m_pSession->databases.push_back(pDatabase);
}

void CDaoWorkspace::RemoveDatabase(CDaoDatabase* pDatabase)
{
    if (m_pSession == NULL)
        return;
    auto& list = m_pSession->databases;
    // A database that isn't in the list is no error, and one listed twice goes completely.
    list.erase(std::remove(list.begin(), list.end(), pDatabase), list.end());
}

void CDaoWorkspace::BeginTrans()
{
    if (m_pSession == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    ForEachConnection(m_pSession, &dao_detail::Connection::BeginTrans);
    // The depth rises only once the open connections have begun, so it counts levels that were
    // really started. A second call nests: the depth goes from 1 to 2 and takes two commits or
    // rollbacks to return to 0.
    ++m_pSession->depth;
}

void CDaoWorkspace::BeginWriteTrans(CDaoDatabase* pWriter)
{
    if (m_pSession == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    // Only the writer's file is locked: other databases of the workspace
    // may be other users' connections to the same file.
    for (CDaoDatabase* database : m_pSession->databases) {
        if (!database->IsOpen())
            continue;
        // The others begin a level too, so that the later CommitTrans or Rollback finds every open
        // connection at the same nesting.
        if (database == pWriter)
            database->GetConnection()->BeginWriteTrans();
        else
            database->GetConnection()->BeginTrans();
    }
    ++m_pSession->depth;
}

void CDaoWorkspace::CommitTrans()
{
    if (m_pSession == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (m_pSession->depth == 0)
        DaoThrowError(daoErrInvalidOperation);
    --m_pSession->depth;
    for (CDaoDatabase* database : m_pSession->databases) {
        // A database that joined after BeginTrans may have no level of its own to end. With A
        // begun and B added later at depth 0, this commits A and passes over B.
        if (database->IsOpen() && database->GetConnection()->TransactionDepth() > 0)
            database->GetConnection()->CommitTrans();
    }
}

void CDaoWorkspace::Rollback()
{
    if (m_pSession == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (m_pSession->depth == 0)
        DaoThrowError(daoErrInvalidOperation);
    --m_pSession->depth;
    for (CDaoDatabase* database : m_pSession->databases) {
        // The same test as in CommitTrans: a connection without a level has nothing to undo.
        if (database->IsOpen() && database->GetConnection()->TransactionDepth() > 0)
            database->GetConnection()->Rollback();
    }
}

void CDaoWorkspace::CompactDatabase(LPCSTR lpszSrcName, LPCSTR lpszDestName, LPCSTR lpszLocale, int nOptions)
{
    CompactDatabase(lpszSrcName, lpszDestName, lpszLocale, nOptions, NULL);
}

// Checks the destination first, so a bad one is reported even when the source is missing too. The
// locale, options and password are not used.
void CDaoWorkspace::CompactDatabase(LPCSTR lpszSrcName, LPCSTR lpszDestName, LPCSTR, int, LPCSTR)
{
    const std::string source = lpszSrcName != NULL ? lpszSrcName : "";
    const std::string dest = lpszDestName != NULL ? lpszDestName : "";
    if (dest.empty() || FileExists(dest.c_str()))
        DaoThrowError(daoErrDatabaseExists);
    const size_t slash = dest.find_last_of('/');
    struct stat folder{};
    // For "/data/new.mdb" the slash is at 5 and "/data" must be a folder. A bare file name or one
    // directly under the root has no folder part to check.
    if (slash != std::string::npos && slash > 0 &&
        (stat(dest.substr(0, slash).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)))
        DaoThrowError(daoErrInvalidPath, dest.c_str());
    // The engine compacts only a file that nobody has open: it reads it
    // without sharing.
    dao_detail::Connection::OpenOptions options;
    options.exclusive = true;
    options.readOnly = true;
    std::unique_ptr<dao_detail::Connection> connection = dao_detail::Connection::Open(source, options);
    dao_detail::Statement vacuum = connection->Prepare("VACUUM INTO ?1", false);
    // The path is bound as a parameter, so quotes in it need no escaping.
    vacuum.Bind(1, dao_detail::DaoValue::Text(dest));
    try {
        vacuum.Step();
    } catch (...) {
        // No file of this name was found above, so what is removed is the partial output; a
        // leftover would make the next attempt fail with daoErrDatabaseExists.
        remove(dest.c_str());
        throw;
    }
}

// Checks the file and changes nothing, since it is opened read-only. SQLite answers a sound file
// with the single row "ok", so any other first row raises daoErrCorrupt.
void CDaoWorkspace::RepairDatabase(LPCSTR lpszName)
{
    dao_detail::Connection::OpenOptions options;
    options.exclusive = true;
    options.readOnly = true;
    std::unique_ptr<dao_detail::Connection> connection =
        dao_detail::Connection::Open(lpszName != NULL ? lpszName : "", options);
    dao_detail::Statement check = connection->Prepare("PRAGMA integrity_check", false);
    if (check.Step() && check.Column(0).AsText() != "ok")
        DaoThrowError(daoErrCorrupt, lpszName);
}

CString CDaoWorkspace::GetVersion()
{
    return "4.0";
}

void AfxDaoInit()
{
    dao_detail::FaultVfsName();
}

void AfxDaoTerm()
{
    WorkspaceSession* session = dao_detail::DefaultSession();
    std::vector<CDaoDatabase*> databases = session->databases;
    for (CDaoDatabase* database : databases)
        database->Close();
    // The default session outlives this call, so its depth is reset for a later use in the same
    // process.
    session->depth = 0;
    DaoSetWriteFault(0);
}
