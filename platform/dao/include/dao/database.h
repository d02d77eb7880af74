// The framework's DAO database: one open database file, its statements and
// the descriptions of its tables.
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"
#include "dao/constants.h"
#include "dao/infos.h"
#include "win/types.h"

class CDaoWorkspace;

namespace dao_detail {
class Connection;
}

class CDaoDatabase : public CObject {
    DECLARE_DYNAMIC(CDaoDatabase)
public:
    // NULL: the database makes a workspace on the engine's default one,
    // which lives as long as this object.
    explicit CDaoDatabase(CDaoWorkspace* pWorkspace = NULL);
    ~CDaoDatabase() override;

    CDaoWorkspace* m_pWorkspace;

    // Makes a new file and opens it; fails when the file exists (3204) or
    // the folder does not (3044).
    virtual void Create(LPCSTR lpszName, LPCSTR lpszLocale = dbLangGeneral, int dwOptions = 0);
    // 3024 when the file does not exist, 3045 when another user has it open
    // exclusively (or has it open at all, for an exclusive open), 3343 when
    // it is no database. A file that cannot be written opens read-only.
    virtual void Open(LPCSTR lpszName, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE, LPCSTR lpszConnect = "");
    // Closes the recordsets, table and query definitions open on it.
    virtual void Close();

    BOOL IsOpen() const;
    BOOL CanUpdate();
    BOOL CanTransact();
    CString GetName();
    CString GetConnect();
    CString GetVersion();
    short GetQueryTimeout();
    void SetQueryTimeout(short nSeconds);
    LONG GetRecordsAffected();

    // Runs an action query (Jet SQL), or SELECT ... INTO and the index and
    // table statements. One unit of work: it changes everything or nothing.
    void Execute(LPCSTR lpszSQL, int nOptions = dbFailOnError);

    void DeleteTableDef(LPCSTR lpszName);
    void DeleteQueryDef(LPCSTR lpszName);

    // Tables in name order, the engine's catalogue tables among them (with
    // the attribute dbSystemObject).
    short GetTableDefCount();
    void GetTableDefInfo(int nIndex, CDaoTableDefInfo& tabledefinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    void GetTableDefInfo(LPCSTR lpszName, CDaoTableDefInfo& tabledefinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    // Query definitions are not stored in the file: always 0.
    short GetQueryDefCount();

    // The layer's own: a number that moves on whenever what the file holds
    // may have changed since it was last asked: a row written or a rollback
    // through this database, a change of the schema, or a commit by any other
    // connection to the file. It never returns to an earlier value (nor
    // repeats one of another database), so a cache of rows kept with it is
    // current as long as the number stays the same. Asked inside a
    // transaction, it keeps other connections from committing until the
    // transaction ends, so only this database's own writes move it on there.
    ULONGLONG GetChangeStamp();
    // The layer's own: TRUE while a transaction is open on the file. A
    // failure that made the engine give the transaction up (a write error)
    // shows here as FALSE although the workspace's transaction was not ended.
    BOOL InTransaction() const;

    // The layer's own: the open file, and the objects that close with it.
    dao_detail::Connection* GetConnection() const { return m_pConnection; }
    void AddDependent(CObject* pObject);
    void RemoveDependent(CObject* pObject);

private:
    dao_detail::Connection* m_pConnection;
    CString m_strName;
    LONG m_nRecordsAffected;
    short m_nQueryTimeout;
    BOOL m_bOwnWorkspace;
    struct Dependents;
    Dependents* m_pDependents;

    void InitWorkspace();
    void FillTableDefInfo(const CString& name, CDaoTableDefInfo& info, DWORD dwInfoOptions);
};
