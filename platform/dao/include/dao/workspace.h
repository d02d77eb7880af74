// The framework's DAO workspace: the session whose transactions span its
// open databases, and the engine's compaction of a database file.
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"
#include "dao/constants.h"
#include "win/types.h"

class CDaoDatabase;

namespace dao_detail {
struct WorkspaceSession;
}

class CDaoWorkspace : public CObject {
    DECLARE_DYNAMIC(CDaoWorkspace)
public:
    CDaoWorkspace();
    ~CDaoWorkspace() override;

    // A workspace of its own (its transactions span only its databases).
    virtual void Create(LPCSTR lpszName, LPCSTR lpszUserName, LPCSTR lpszPassword);
    // NULL or "": the engine's default workspace, shared by every object
    // that opens it.
    virtual void Open(LPCSTR lpszName = NULL);
    virtual void Close();
    BOOL IsOpen() const;

    CString GetName();
    CString GetUserName();
    short GetDatabaseCount();

    // Transactions over every database open in the workspace; they nest.
    void BeginTrans();
    // The same for a unit of work that will write into pWriter: its write
    // lock is taken at the start (waiting as long as for any lock), so
    // writers in two processes wait for each other rather than fail.
    void BeginWriteTrans(CDaoDatabase* pWriter);
    void CommitTrans();
    void Rollback();

    // Writes a compacted copy of the source into a new file (which must not
    // exist); the caller renames it into place. The source must not be open
    // anywhere. The locale is taken for the callers' sake.
    static void CompactDatabase(LPCSTR lpszSrcName, LPCSTR lpszDestName, LPCSTR lpszLocale = dbLangGeneral,
                                int nOptions = 0);
    static void CompactDatabase(LPCSTR lpszSrcName, LPCSTR lpszDestName, LPCSTR lpszLocale, int nOptions,
                                LPCSTR lpszPassword);
    // Checks the file; a damaged file raises the engine's error.
    static void RepairDatabase(LPCSTR lpszName);
    static CString GetVersion();

    // The layer's own: the session and its databases.
    dao_detail::WorkspaceSession* GetSession() const { return m_pSession; }
    void AddDatabase(CDaoDatabase* pDatabase);
    void RemoveDatabase(CDaoDatabase* pDatabase);

private:
    dao_detail::WorkspaceSession* m_pSession;
    BOOL m_bOwnSession;
};

// Start and end of the engine: AfxDaoTerm closes the default workspace's
// databases and forgets the engine's settings for tests.
void AfxDaoInit();
void AfxDaoTerm();
