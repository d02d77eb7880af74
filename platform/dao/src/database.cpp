// Databases: opening and creating files, statements, table descriptions.
#include "dao/database.h"

#include <algorithm>
#include <vector>

#include "connection.h"
#include "jet_tokens.h"
#include "dao/exception.h"
#include "dao/querydef.h"
#include "dao/recordset.h"
#include "dao/tabledef.h"
#include "dao/workspace.h"
#include "query.h"
#include "schema.h"

// Ties one open database file to a workspace and tracks the objects that work on it. Create and
// Open close whatever was open, make sure there is an open workspace, then take ownership of a new
// connection and register with the workspace. Close ends the dependents, the connection and the
// registration, in that order. A NULL m_pConnection means closed, and the public calls that read
// tables or run SQL raise an exception in that state before they use it.
IMPLEMENT_DYNAMIC(CDaoDatabase, CObject)

struct CDaoDatabase::Dependents {
    // Plain pointers in the order they were added, not owned: Close calls Close on these objects
    // but does not delete them.
    std::vector<CObject*> objects;
};

CDaoDatabase::CDaoDatabase(CDaoWorkspace* pWorkspace)
    : m_pWorkspace(pWorkspace),
      m_pConnection(NULL),
      m_nRecordsAffected(0),
      m_nQueryTimeout(60),
      m_bOwnWorkspace(FALSE),
      m_pDependents(new Dependents)
{
}

// Close must come first, because it still uses both the workspace and the dependents list that are
// deleted after it.
CDaoDatabase::~CDaoDatabase()
{
    Close();
    if (m_bOwnWorkspace)
        delete m_pWorkspace;
    delete m_pDependents;
}

// A workspace made here belongs to this object, which closes it in Close and deletes it in the
// destructor. It outlives Close, so a later Open finds the pointer set and only has to open the
// workspace again.
void CDaoDatabase::InitWorkspace()
{
    if (m_pWorkspace == NULL) {
        m_pWorkspace = new CDaoWorkspace;
        m_bOwnWorkspace = TRUE;
    }
    if (!m_pWorkspace->IsOpen())
        m_pWorkspace->Open();
}

void CDaoDatabase::Create(LPCSTR lpszName, LPCSTR, int)
{
    Close();
    InitWorkspace();
    dao_detail::Connection::OpenOptions options;
    options.create = true;
    // The connection passes from the smart pointer to m_pConnection, and Close deletes it. If
    // opening throws, m_pConnection is still NULL from the Close above, and neither the name nor
    // the workspace's list has changed.
    m_pConnection = dao_detail::Connection::Open(lpszName != NULL ? lpszName : "", options).release();
    m_strName = lpszName;
    m_pWorkspace->AddDatabase(this);
}

void CDaoDatabase::Open(LPCSTR lpszName, BOOL bExclusive, BOOL bReadOnly, LPCSTR)
{
    Close();
    InitWorkspace();
    dao_detail::Connection::OpenOptions options;
    options.exclusive = bExclusive != FALSE;
    options.readOnly = bReadOnly != FALSE;
    m_pConnection = dao_detail::Connection::Open(lpszName != NULL ? lpszName : "", options).release();
    m_strName = lpszName;
    m_pWorkspace->AddDatabase(this);
}

void CDaoDatabase::Close()
{
    // The objects open on the database close with it, as the framework does.
    while (!m_pDependents->objects.empty()) {
        // The last object added closes first, while the connection still exists. Its entry is
        // removed before its Close runs, so the loop ends whether or not the object calls
        // RemoveDependent, and such a call finds nothing to erase.
        CObject* object = m_pDependents->objects.back();
        m_pDependents->objects.pop_back();
        if (CDaoRecordset* recordset = dynamic_cast<CDaoRecordset*>(object))
            recordset->Close();
        else if (CDaoTableDef* tabledef = dynamic_cast<CDaoTableDef*>(object))
            tabledef->Close();
        else if (CDaoQueryDef* querydef = dynamic_cast<CDaoQueryDef*>(object))
            querydef->Close();
    }
    if (m_pConnection != NULL) {
        delete m_pConnection;
        // Cleared before RemoveDatabase, so IsOpen already answers FALSE while the workspace drops
        // this database.
        m_pConnection = NULL;
        if (m_pWorkspace != NULL)
            m_pWorkspace->RemoveDatabase(this);
    }
    // A workspace passed in by the caller stays open, since other databases may be using it.
    if (m_bOwnWorkspace && m_pWorkspace != NULL)
        m_pWorkspace->Close();
}

void CDaoDatabase::AddDependent(CObject* pObject)
{
    // Adding the same object twice keeps one entry, so one RemoveDependent is enough. Removing an
    // object that is not listed does nothing.
    auto& objects = m_pDependents->objects;
    if (std::find(objects.begin(), objects.end(), pObject) == objects.end())
        objects.push_back(pObject);
}

void CDaoDatabase::RemoveDependent(CObject* pObject)
{
    auto& objects = m_pDependents->objects;
    objects.erase(std::remove(objects.begin(), objects.end(), pObject), objects.end());
}

BOOL CDaoDatabase::IsOpen() const
{
    return m_pConnection != NULL;
}

BOOL CDaoDatabase::CanUpdate()
{
    if (m_pConnection == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return !m_pConnection->IsReadOnly();
}

BOOL CDaoDatabase::CanTransact()
{
    return TRUE;
}

CString CDaoDatabase::GetName()
{
    return m_strName;
}

CString CDaoDatabase::GetConnect()
{
    return "";
}

CString CDaoDatabase::GetVersion()
{
    return "4.0";
}

short CDaoDatabase::GetQueryTimeout()
{
    return m_nQueryTimeout;
}

void CDaoDatabase::SetQueryTimeout(short nSeconds)
{
    m_nQueryTimeout = nSeconds;
}

ULONGLONG CDaoDatabase::GetChangeStamp()
{
    if (m_pConnection == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return m_pConnection->ChangeStamp();
}

BOOL CDaoDatabase::InTransaction() const
{
    // A closed database answers FALSE here instead of raising an exception, unlike CanUpdate.
    return m_pConnection != NULL && m_pConnection->InTransaction();
}

LONG CDaoDatabase::GetRecordsAffected()
{
    return m_nRecordsAffected;
}

void CDaoDatabase::Execute(LPCSTR lpszSQL, int)
{
    if (m_pConnection == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    // Reset first, so a statement that throws leaves 0 and not the count of the statement before
    // it.
    m_nRecordsAffected = 0;
    m_nRecordsAffected = dao_detail::ExecuteJet(*m_pConnection, lpszSQL != NULL ? lpszSQL : "",
                                                dao_detail::ParameterValues());
}

void CDaoDatabase::DeleteTableDef(LPCSTR lpszName)
{
    if (m_pConnection == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    dao_detail::DropTable(*m_pConnection, lpszName != NULL ? lpszName : "");
}

void CDaoDatabase::DeleteQueryDef(LPCSTR)
{
    // No query definitions are kept in the database, as the count of 0 in GetQueryDefCount also
    // says, so no name can be found.
    DaoThrowError(daoErrItemNotFound);
}

short CDaoDatabase::GetTableDefCount()
{
    if (m_pConnection == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return static_cast<short>(dao_detail::ListTables(*m_pConnection).size());
}

void CDaoDatabase::FillTableDefInfo(const CString& name, CDaoTableDefInfo& info, DWORD dwInfoOptions)
{
    // Needs an open connection; both GetTableDefInfo overloads check that before they call.
    const dao_detail::TableSchema* schema = m_pConnection->FindTable(static_cast<LPCSTR>(name));
    if (schema == NULL)
        DaoThrowError(daoErrItemNotFound);
    info.m_strName = schema->name.c_str();
    info.m_lAttributes = schema->attributes;
    info.m_bUpdatable = !m_pConnection->IsReadOnly();
    info.m_strSrcTableName.Empty();
    info.m_strConnect.Empty();
    info.m_strValidationRule.Empty();
    info.m_strValidationText.Empty();
    info.m_lRecordCount = 0;
    // Counting runs a query on the table, so it is done only on request. Without the flag, a
    // record count of 0 says nothing about the table.
    if (dwInfoOptions & AFX_DAO_SECONDARY_INFO) {
        dao_detail::Statement count =
            m_pConnection->Prepare("SELECT count(*) FROM " + dao_detail::QuoteName(schema->name), false);
        info.m_lRecordCount = count.Step() ? static_cast<LONG>(count.Column(0).AsInteger()) : 0;
    }
}

void CDaoDatabase::GetTableDefInfo(int nIndex, CDaoTableDefInfo& tabledefinfo, DWORD dwInfoOptions)
{
    if (m_pConnection == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    // The list is read anew on each call, so an index holds only as long as the set of tables
    // stays the same. With three tables, 0 to 2 are valid, and -1 or 3 raises "item not found".
    const std::vector<std::string> names = dao_detail::ListTables(*m_pConnection);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= names.size())
        DaoThrowError(daoErrItemNotFound);
    FillTableDefInfo(names[static_cast<size_t>(nIndex)].c_str(), tabledefinfo, dwInfoOptions);
}

void CDaoDatabase::GetTableDefInfo(LPCSTR lpszName, CDaoTableDefInfo& tabledefinfo, DWORD dwInfoOptions)
{
    if (m_pConnection == NULL)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    FillTableDefInfo(lpszName, tabledefinfo, dwInfoOptions);
}

short CDaoDatabase::GetQueryDefCount()
{
    return 0;
}
