// Table definitions: new tables built up in memory and appended, existing
// tables read and changed in the file.
#include "dao/tabledef.h"

#include "connection.h"
#include "dao/database.h"
#include "dao/exception.h"
#include "jet_tokens.h"
#include "schema.h"

// Lets a program build a new table or read and change an existing one through the same object.
// After Create the definition lives in m_pState->pending and is edited in memory; Append writes it
// to the file. From then on, as after Open, the object holds only the table's name, and its calls
// go through the connection to the schema in the file. Methods choose between the two paths by
// m_pState->mode. From Create or Open until Close the object is registered with its database as a
// dependent.
IMPLEMENT_DYNAMIC(CDaoTableDef, CObject)

namespace dao_detail {

// Only the member that belongs to the mode holds data; Append and Close clear what the new mode
// does not use.
struct TableDefState {
    enum class Mode { Closed, New, Open } mode = Mode::Closed;
    TableSchema pending; // Mode::New: the table being built
    std::string name;    // Mode::Open: the table in the file
};

} // namespace dao_detail

using dao_detail::TableDefState;

namespace {

// Any non-zero BOOL counts as true. The validation, source and collating members of the info are
// not carried over.
dao_detail::FieldDef FieldFromInfo(const CDaoFieldInfo& info)
{
    dao_detail::FieldDef field;
    field.name = static_cast<LPCSTR>(info.m_strName);
    field.type = info.m_nType;
    field.size = info.m_lSize;
    field.attributes = info.m_lAttributes;
    field.ordinal = info.m_nOrdinalPosition;
    field.required = info.m_bRequired != FALSE;
    field.allowZeroLength = info.m_bAllowZeroLength != FALSE;
    field.defaultValue = static_cast<LPCSTR>(info.m_strDefaultValue);
    return field;
}

// Members the schema has nothing for are emptied, so an info used for several fields keeps nothing
// from an earlier call.
void InfoFromField(const dao_detail::FieldDef& field, CDaoFieldInfo& info)
{
    info.m_strName = field.name.c_str();
    info.m_nType = field.type;
    info.m_lSize = field.size;
    info.m_lAttributes = field.attributes;
    info.m_nOrdinalPosition = field.ordinal;
    info.m_bRequired = field.required;
    info.m_bAllowZeroLength = field.allowZeroLength;
    info.m_lCollatingOrder = 1033; // the general sort order
    info.m_strForeignName.Empty();
    info.m_strSourceField = field.name.c_str();
    info.m_strSourceTable.Empty();
    info.m_strValidationRule.Empty();
    info.m_strValidationText.Empty();
    info.m_strDefaultValue = field.defaultValue.c_str();
}

dao_detail::IndexDef IndexFromInfo(const CDaoIndexInfo& info)
{
    dao_detail::IndexDef index;
    index.name = static_cast<LPCSTR>(info.m_strName);
    // The caller's array must hold at least m_nFields entries. The names are copied, so the array
    // stays the caller's.
    for (int i = 0; i < info.m_nFields; ++i) {
        index.fields.push_back(dao_detail::IndexFieldDef{static_cast<LPCSTR>(info.m_pFieldInfos[i].m_strName),
                                                         info.m_pFieldInfos[i].m_bDescending != FALSE});
    }
    index.primary = info.m_bPrimary != FALSE;
    index.unique = info.m_bUnique != FALSE;
    index.clustered = info.m_bClustered != FALSE;
    index.ignoreNulls = info.m_bIgnoreNulls != FALSE;
    index.required = info.m_bRequired != FALSE;
    index.foreign = info.m_bForeign != FALSE;
    return index;
}

void InfoFromIndex(const dao_detail::IndexDef& index, CDaoIndexInfo& info)
{
    // An info may be filled more than once. The array of an earlier call is freed here, but one
    // the caller supplied, with the flag FALSE, is left alone.
    if (info.m_bCleanupFieldInfo)
        delete[] info.m_pFieldInfos;
    info.m_strName = index.name.c_str();
    info.m_nFields = static_cast<short>(index.fields.size());
    // An index without fields still gets an array of one element, so the pointer refers to a real
    // object.
    info.m_pFieldInfos = new CDaoIndexFieldInfo[index.fields.size() > 0 ? index.fields.size() : 1];
    // From here on the info owns the array, and its destructor frees it.
    info.m_bCleanupFieldInfo = TRUE;
    for (size_t i = 0; i < index.fields.size(); ++i) {
        info.m_pFieldInfos[i].m_strName = index.fields[i].name.c_str();
        info.m_pFieldInfos[i].m_bDescending = index.fields[i].descending;
    }
    info.m_bPrimary = index.primary;
    // A primary key is by nature unique and required, so it is reported as both even when the
    // schema sets neither flag.
    info.m_bUnique = index.unique || index.primary;
    info.m_bClustered = index.clustered;
    info.m_bIgnoreNulls = index.ignoreNulls;
    info.m_bRequired = index.required || index.primary;
    info.m_bForeign = index.foreign;
    // Distinct keys are not counted; the member is always 0.
    info.m_lDistinctCount = 0;
}

} // namespace

// The cleanup flag starts FALSE, so a caller can point m_pFieldInfos at an array of its own, even
// one on the stack, without the destructor freeing it.
CDaoIndexInfo::CDaoIndexInfo()
    : m_pFieldInfos(NULL),
      m_nFields(0),
      m_bPrimary(FALSE),
      m_bUnique(FALSE),
      m_bClustered(FALSE),
      m_bIgnoreNulls(FALSE),
      m_bRequired(FALSE),
      m_bForeign(FALSE),
      m_lDistinctCount(0),
      m_bCleanupFieldInfo(FALSE)
{
}

CDaoIndexInfo::~CDaoIndexInfo()
{
    // Whoever sets the flag must have allocated the array with new[].
    if (m_bCleanupFieldInfo)
        delete[] m_pFieldInfos;
}

// The state object lives as long as this one; Close resets it but does not free it, so the methods
// use m_pState without a test.
CDaoTableDef::CDaoTableDef(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase), m_pState(new TableDefState) {}

CDaoTableDef::~CDaoTableDef()
{
    // Has to come before the delete: Close reads the state and takes this object off the
    // database's dependents.
    Close();
    delete m_pState;
}

namespace {

// The way to the connection for all the methods here. The database is tested on each call, since
// it may have been closed after the definition was opened.
dao_detail::Connection& ConnectionOf(CDaoDatabase* database)
{
    if (database == NULL || !database->IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return *database->GetConnection();
}

// Looks the table up by name at each use. The callers read the schema at once and keep only the
// name, never the reference.
const dao_detail::TableSchema& SchemaOf(CDaoDatabase* database, const std::string& name)
{
    const dao_detail::TableSchema* schema = ConnectionOf(database).FindTable(name);
    if (schema == NULL)
        DaoThrowError(daoErrItemNotFound);
    return *schema;
}

} // namespace

// Writes nothing to the file; the table exists there only after Append. The two unnamed arguments
// are ignored.
void CDaoTableDef::Create(LPCSTR lpszName, LONG lAttributes, LPCSTR, LPCSTR)
{
    // Called for its check alone: with the database closed it throws before Close discards the
    // present definition.
    ConnectionOf(m_pDatabase);
    Close();
    m_pState->mode = TableDefState::Mode::New;
    m_pState->pending = dao_detail::TableSchema();
    m_pState->pending.name = lpszName != NULL ? lpszName : "";
    m_pState->pending.attributes = lAttributes;
    // Paired with RemoveDependent in Close.
    m_pDatabase->AddDependent(this);
}

void CDaoTableDef::Append()
{
    // Also stops a second Append, since the first one leaves the mode at Open.
    if (m_pState->mode != TableDefState::Mode::New)
        DaoThrowError(daoErrInvalidOperation);
    // When this throws, the mode is still New, so the caller can change the definition and append
    // again.
    dao_detail::CreateTable(ConnectionOf(m_pDatabase), m_pState->pending);
    // The name is taken before pending is reset, as the reset clears it.
    m_pState->name = m_pState->pending.name;
    m_pState->pending = dao_detail::TableSchema();
    m_pState->mode = TableDefState::Mode::Open;
}

void CDaoTableDef::Open(LPCSTR lpszName)
{
    // Comes before the lookup, so an unknown name leaves the object closed rather than on its
    // former table.
    Close();
    const dao_detail::TableSchema& schema = SchemaOf(m_pDatabase, lpszName != NULL ? lpszName : "");
    // The name is kept as the schema spells it, not as the caller typed it.
    m_pState->name = schema.name;
    m_pState->mode = TableDefState::Mode::Open;
    m_pDatabase->AddDependent(this);
}

void CDaoTableDef::Close()
{
    // The early return allows repeated calls, the destructor's among them, and keeps
    // RemoveDependent to one call for each AddDependent.
    if (m_pState->mode == TableDefState::Mode::Closed)
        return;
    // The mode changes before the database is told, so a Close arriving from there would return at
    // once.
    m_pState->mode = TableDefState::Mode::Closed;
    m_pState->pending = dao_detail::TableSchema();
    m_pState->name.clear();
    if (m_pDatabase != NULL)
        m_pDatabase->RemoveDependent(this);
}

BOOL CDaoTableDef::IsOpen() const
{
    return m_pState->mode != TableDefState::Mode::Closed;
}

BOOL CDaoTableDef::CanUpdate()
{
    // A closed definition gives FALSE without touching the database. One that is being built
    // counts as open, but an open definition whose database has been closed throws.
    return IsOpen() && !ConnectionOf(m_pDatabase).IsReadOnly();
}

CString CDaoTableDef::GetName()
{
    switch (m_pState->mode) {
    case TableDefState::Mode::New:
        return m_pState->pending.name.c_str();
    case TableDefState::Mode::Open:
        return m_pState->name.c_str();
    default:
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
}

void CDaoTableDef::SetName(LPCSTR lpszName)
{
    const std::string name = lpszName != NULL ? lpszName : "";
    switch (m_pState->mode) {
    case TableDefState::Mode::New:
        m_pState->pending.name = name;
        return;
    case TableDefState::Mode::Open:
        // The file is changed first. If the rename throws, m_pState->name still matches the table,
        // and later lookups depend on that name.
        dao_detail::RenameTable(ConnectionOf(m_pDatabase), m_pState->name, name);
        m_pState->name = name;
        return;
    default:
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
}

LONG CDaoTableDef::GetAttributes()
{
    if (m_pState->mode == TableDefState::Mode::New)
        return m_pState->pending.attributes;
    return SchemaOf(m_pDatabase, m_pState->name).attributes;
}

void CDaoTableDef::SetAttributes(LONG lAttributes)
{
    // Attributes can be set only until Append; for a table in the file this throws.
    if (m_pState->mode != TableDefState::Mode::New)
        DaoThrowError(daoErrInvalidOperation);
    m_pState->pending.attributes = lAttributes;
}

// An empty connect string is DAO's sign for a table of the database itself, not a linked one. The
// source name and validation getters below are just as constant.
CString CDaoTableDef::GetConnect()
{
    return "";
}

CString CDaoTableDef::GetSourceTableName()
{
    return "";
}

CString CDaoTableDef::GetValidationRule()
{
    return "";
}

CString CDaoTableDef::GetValidationText()
{
    return "";
}

COleDateTime CDaoTableDef::GetDateCreated()
{
    COleDateTime date;
    // The null status tells the caller that no date is known. GetDateLastUpdated gives the same
    // answer.
    date.SetStatus(COleDateTime::null);
    return date;
}

COleDateTime CDaoTableDef::GetDateLastUpdated()
{
    return GetDateCreated();
}

LONG CDaoTableDef::GetRecordCount()
{
    // A table still being built has no rows to count, and a closed definition gives 0 too instead
    // of throwing.
    if (m_pState->mode != TableDefState::Mode::Open)
        return 0;
    dao_detail::Connection& connection = ConnectionOf(m_pDatabase);
    // The rows are counted in the file on each call. Quoting lets the table's name contain spaces
    // or be an SQL keyword.
    dao_detail::Statement count =
        connection.Prepare("SELECT count(*) FROM " + dao_detail::QuoteName(m_pState->name), false);
    return count.Step() ? static_cast<LONG>(count.Column(0).AsInteger()) : 0;
}

void CDaoTableDef::CreateField(LPCSTR lpszName, short nType, LONG lSize, LONG lAttributes)
{
    // Only these four members are set; the others go on as CDaoFieldInfo's constructor leaves
    // them.
    CDaoFieldInfo info;
    info.m_strName = lpszName;
    info.m_nType = nType;
    info.m_lSize = lSize;
    info.m_lAttributes = lAttributes;
    CreateField(info);
}

void CDaoTableDef::CreateField(CDaoFieldInfo& fieldinfo)
{
    const dao_detail::FieldDef field = FieldFromInfo(fieldinfo);
    switch (m_pState->mode) {
    case TableDefState::Mode::New:
        // FieldIndex is negative for an unknown name. This check covers the table in memory; for
        // one in the file the name goes straight to AddField.
        if (m_pState->pending.FieldIndex(field.name) >= 0)
            DaoThrowError(daoErrFieldExists);
        m_pState->pending.fields.push_back(field);
        return;
    case TableDefState::Mode::Open:
        dao_detail::AddField(ConnectionOf(m_pDatabase), m_pState->name, field);
        return;
    default:
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
}

void CDaoTableDef::DeleteField(LPCSTR lpszName)
{
    const std::string name = lpszName != NULL ? lpszName : "";
    switch (m_pState->mode) {
    case TableDefState::Mode::New: {
        const int index = m_pState->pending.FieldIndex(name);
        if (index < 0)
            DaoThrowError(daoErrItemNotFound);
        // The later fields move down by one, so positions fetched earlier no longer fit: after
        // deleting field 1, the former field 2 is field 1.
        m_pState->pending.fields.erase(m_pState->pending.fields.begin() + index);
        return;
    }
    case TableDefState::Mode::Open:
        dao_detail::DropField(ConnectionOf(m_pDatabase), m_pState->name, name);
        return;
    default:
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
}

void CDaoTableDef::DeleteField(int nIndex)
{
    CDaoFieldInfo info;
    // The position is turned into a name, and the deletion goes by that name. A position out of
    // range throws here, before anything is deleted.
    GetFieldInfo(nIndex, info);
    DeleteField(info.m_strName);
}

void CDaoTableDef::CreateIndex(CDaoIndexInfo& indexinfo)
{
    const dao_detail::IndexDef index = IndexFromInfo(indexinfo);
    switch (m_pState->mode) {
    case TableDefState::Mode::New:
        // Looked for in the pending definition only, since nothing of it is in the file yet.
        if (m_pState->pending.FindIndex(index.name) != nullptr)
            DaoThrowError(daoErrIndexExists, index.name.c_str());
        m_pState->pending.indexes.push_back(index);
        return;
    case TableDefState::Mode::Open:
        dao_detail::CreateIndex(ConnectionOf(m_pDatabase), m_pState->name, index);
        return;
    default:
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
}

void CDaoTableDef::DeleteIndex(LPCSTR lpszName)
{
    const std::string name = lpszName != NULL ? lpszName : "";
    switch (m_pState->mode) {
    case TableDefState::Mode::New: {
        auto& indexes = m_pState->pending.indexes;
        for (auto it = indexes.begin(); it != indexes.end(); ++it) {
            if (dao_detail::SameName(it->name, name)) {
                // The erase invalidates the iterator, so the loop must not go on after it.
                indexes.erase(it);
                return;
            }
        }
        DaoThrowError(daoErrItemNotFound);
    }
    case TableDefState::Mode::Open:
        dao_detail::DropIndex(ConnectionOf(m_pDatabase), m_pState->name, name);
        return;
    default:
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
}

void CDaoTableDef::DeleteIndex(int nIndex)
{
    CDaoIndexInfo info;
    // GetIndexInfo allocates the field array inside info, which frees it on leaving this method.
    GetIndexInfo(nIndex, info);
    DeleteIndex(info.m_strName);
}

short CDaoTableDef::GetFieldCount()
{
    if (m_pState->mode == TableDefState::Mode::New)
        return static_cast<short>(m_pState->pending.fields.size());
    // Tested here so that a closed definition gets the "not open" error instead of a lookup with
    // an empty name.
    if (m_pState->mode == TableDefState::Mode::Closed)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return static_cast<short>(SchemaOf(m_pDatabase, m_pState->name).fields.size());
}

void CDaoTableDef::GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD)
{
    if (m_pState->mode == TableDefState::Mode::Closed)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    // Both branches name an existing object, so the reference binds to it directly and the schema
    // is not copied.
    const dao_detail::TableSchema& schema =
        m_pState->mode == TableDefState::Mode::New ? m_pState->pending : SchemaOf(m_pDatabase, m_pState->name);
    // Positions run from 0 to size - 1: with three fields, 2 is the last and 3 throws.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= schema.fields.size())
        DaoThrowError(daoErrItemNotFound);
    InfoFromField(schema.fields[static_cast<size_t>(nIndex)], fieldinfo);
}

void CDaoTableDef::GetFieldInfo(LPCSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions)
{
    if (m_pState->mode == TableDefState::Mode::Closed)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    const dao_detail::TableSchema& schema =
        m_pState->mode == TableDefState::Mode::New ? m_pState->pending : SchemaOf(m_pDatabase, m_pState->name);
    const int index = schema.FieldIndex(lpszName != NULL ? lpszName : "");
    if (index < 0)
        DaoThrowError(daoErrItemNotFound);
    // The overload by position looks the schema up once more and fills the info; it ignores
    // dwInfoOptions.
    GetFieldInfo(index, fieldinfo, dwInfoOptions);
}

short CDaoTableDef::GetIndexCount()
{
    if (m_pState->mode == TableDefState::Mode::New)
        return static_cast<short>(m_pState->pending.indexes.size());
    // In this order a New definition is answered from memory, a closed one throws, and only an
    // open one reaches the file's schema.
    if (m_pState->mode == TableDefState::Mode::Closed)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return static_cast<short>(SchemaOf(m_pDatabase, m_pState->name).indexes.size());
}

void CDaoTableDef::GetIndexInfo(int nIndex, CDaoIndexInfo& indexinfo, DWORD)
{
    if (m_pState->mode == TableDefState::Mode::Closed)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    const dao_detail::TableSchema& schema =
        m_pState->mode == TableDefState::Mode::New ? m_pState->pending : SchemaOf(m_pDatabase, m_pState->name);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= schema.indexes.size())
        DaoThrowError(daoErrItemNotFound);
    // Replaces the info's field array, so pointers into the former one must not be used afterwards
    // if the info owned it.
    InfoFromIndex(schema.indexes[static_cast<size_t>(nIndex)], indexinfo);
}

void CDaoTableDef::GetIndexInfo(LPCSTR lpszName, CDaoIndexInfo& indexinfo, DWORD)
{
    if (m_pState->mode == TableDefState::Mode::Closed)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    const dao_detail::TableSchema& schema =
        m_pState->mode == TableDefState::Mode::New ? m_pState->pending : SchemaOf(m_pDatabase, m_pState->name);
    // The index found is used directly, with no detour through its position as for fields.
    const dao_detail::IndexDef* index = schema.FindIndex(lpszName != NULL ? lpszName : "");
    if (index == nullptr)
        DaoThrowError(daoErrItemNotFound);
    InfoFromIndex(*index, indexinfo);
}
