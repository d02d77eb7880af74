// Recordsets: opening, moving, finding and seeking.
#include "dao/recordset.h"

#include "connection.h"
#include "dao/database.h"
#include "dao/exception.h"
#include "dao/querydef.h"
#include "dao/tabledef.h"
#include "jet_tokens.h"
#include "querydef_state.h"
#include "recordset_state.h"
#include "schema.h"
#include "select_shape.h"

// Puts a recordset on top of a cursor: it opens one for a table, a statement or a query
// definition, moves it, and keeps the bound members filled. The Open overloads and Requery end in
// OpenSource, which settles database, parameters and statement text, opens the cursor and looks up
// the bound columns. A move goes to the cursor first and then through AfterMove, which ends an
// edit and runs field exchange for the new row. RecordsetState holds what they share; its cursor
// is set just while the recordset is open, which is what CheckOpen tests.
IMPLEMENT_DYNAMIC(CDaoRecordset, CObject)

using dao_detail::DaoValue;
using dao_detail::RecordsetState;

namespace {

// "[GDMain]" or "GDMain" names a table; anything else is a statement.
std::string TableNameOf(const CString& source)
{
    // A statement says so with its first word: the rest need not be read.
    const std::string text = static_cast<LPCSTR>(source);
    for (const char* keyword : {"SELECT", "PARAMETERS", "TRANSFORM"}) {
        if (dao_detail::StartsWithKeyword(text, keyword))
            return std::string();
    }
    const std::vector<dao_detail::JetToken> tokens = dao_detail::TokenizeJet(text);
    // The source names a table if exactly one name is there besides spaces: [GDMain] gives GDMain,
    // while a second token makes the result empty, which OpenSource takes as a statement.
    const dao_detail::JetToken* name = nullptr;
    for (const dao_detail::JetToken& token : tokens) {
        if (token.Is(dao_detail::JetTokenKind::Space))
            continue;
        if (name != nullptr || !token.IsName() || token.IsKeyword("SELECT") || token.IsKeyword("PARAMETERS") ||
            token.IsKeyword("TRANSFORM"))
            return std::string();
        name = &token;
    }
    return name != nullptr ? name->value : std::string();
}

std::string Bracketed(const std::string& name)
{
    return "[" + name + "]";
}

} // namespace

CDaoRecordset::CDaoRecordset(CDaoDatabase* pDatabase)
    : m_pDatabase(pDatabase),
      m_nFields(0),
      m_nParams(0),
      m_bCheckCacheForDirtyFields(TRUE),
      m_nDefaultType(dbOpenDynaset),
      m_pQueryDef(NULL),
      m_pTableDef(NULL),
      m_pState(new RecordsetState)
{
}

CDaoRecordset::~CDaoRecordset()
{
    Close();
    delete m_pState;
}

void CDaoRecordset::CheckOpen() const
{
    if (m_pState->cursor == nullptr)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
}

void CDaoRecordset::Open(int nOpenType, LPCSTR lpszSQL, int nOptions)
{
    // Closing also drops a database this recordset opened for itself and sets m_pDatabase to NULL;
    // OpenSource then opens the default one again.
    Close();
    m_pQueryDef = NULL;
    m_pTableDef = NULL;
    OpenSource(nOpenType, nOptions, lpszSQL != NULL ? CString(lpszSQL) : GetDefaultSQL(), NULL, false);
}

void CDaoRecordset::Open(CDaoQueryDef* pQueryDef, int nOpenType, int nOptions)
{
    Close();
    if (pQueryDef == NULL || !pQueryDef->IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    // A database the recordset already has stays; the definition's own is taken when there is
    // none.
    if (m_pDatabase == NULL)
        m_pDatabase = pQueryDef->m_pDatabase;
    m_pQueryDef = pQueryDef;
    m_pTableDef = NULL;
    OpenSource(nOpenType, nOptions, pQueryDef->GetSQL(), pQueryDef, false);
}

void CDaoRecordset::Open(CDaoTableDef* pTableDef, int nOpenType, int nOptions)
{
    Close();
    if (pTableDef == NULL || !pTableDef->IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (m_pDatabase == NULL)
        m_pDatabase = pTableDef->m_pDatabase;
    m_pTableDef = pTableDef;
    m_pQueryDef = NULL;
    // From here on the table is known by its bracketed name, a form TableNameOf recognises.
    OpenSource(nOpenType, nOptions, Bracketed(static_cast<LPCSTR>(pTableDef->GetName())).c_str(), NULL, false);
}

void CDaoRecordset::OpenSource(int nOpenType, int nOptions, const CString& source, CDaoQueryDef* pQueryDef,
                               bool bRequery)
{
    if (m_pDatabase == NULL) {
        // Owned by this recordset. If the opening fails further on, it stays until Close, which
        // the destructor and the next Open call.
        m_pState->ownDatabase = new CDaoDatabase;
        m_pDatabase = m_pState->ownDatabase;
        m_pDatabase->Open(GetDefaultDBName());
    }
    if (!m_pDatabase->IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    dao_detail::Connection& connection = *m_pDatabase->GetConnection();

    int type = nOpenType == AFX_DAO_USE_DEFAULT_TYPE ? m_nDefaultType : nOpenType;
    // Forward-only is kept as a snapshot with a flag, so GetType reports a snapshot, and Requery
    // opens the same form again from the stored type and options.
    if (type == dbOpenForwardOnly) {
        type = dbOpenSnapshot;
        nOptions |= dbForwardOnly;
    }
    m_strSQL = source;
    m_pState->type = type;
    m_pState->options = nOptions;
    m_pState->source = static_cast<LPCSTR>(source);

    if (!bRequery) {
        m_pState->parameters = dao_detail::ParameterValues();
        m_pState->parameterNames.clear();
    }
    if (pQueryDef != NULL) {
        // Copied at each opening, Requery included, so values set on the definition in the
        // meantime take effect.
        m_pState->parameters = pQueryDef->GetState()->values;
        m_pState->parameterNames.clear();
        for (const dao_detail::JetParameter& parameter : pQueryDef->GetState()->parameters)
            m_pState->parameterNames.push_back(parameter.name);
    }
    // Has to run before the cursor is opened below, because the parameter values are handed over
    // there.
    if (m_nParams > 0) {
        CDaoFieldExchange fx(CDaoFieldExchange::BindParam, this);
        DoFieldExchange(&fx);
    }

    const std::string table = TableNameOf(source);
    try {
        // A table-type recordset takes a bare table name and no statement; m_strFilter and
        // m_strSort are not used on this path.
        if (type == dbOpenTable) {
            if (table.empty())
                DaoThrowError(daoErrInvalidOperation);
            if (connection.FindTable(table) == nullptr)
                DaoThrowError(daoErrTableNotFound, table.c_str());
            m_pState->cursor = dao_detail::OpenTableCursor(connection, table, (nOptions & dbReadOnly) != 0);
        } else {
            std::string jet = static_cast<LPCSTR>(source);
            if (!table.empty()) {
                // A table by name: its fields in their order.
                const dao_detail::TableSchema* schema = connection.FindTable(table);
                if (schema == nullptr)
                    DaoThrowError(daoErrTableNotFound, table.c_str());
                // For a table GDMain with fields ID and Name this builds SELECT [ID], [Name] FROM
                // [GDMain].
                std::string columns;
                for (const dao_detail::FieldDef& field : schema->fields)
                    columns += (columns.empty() ? "" : ", ") + Bracketed(field.name);
                jet = "SELECT " + columns + " FROM " + Bracketed(schema->name);
            } else if (pQueryDef == NULL && m_pState->parameterNames.empty()) {
                for (const dao_detail::JetParameter& parameter : dao_detail::TranslateJet(jet).parameters)
                    m_pState->parameterNames.push_back(parameter.name);
            }
            // Filter and sort are read at each opening, so new ones show after a Requery, while
            // m_strSQL and the stored source stay without them.
            jet = dao_detail::WithFilterAndSort(jet, static_cast<LPCSTR>(m_strFilter), static_cast<LPCSTR>(m_strSort));
            // Anything but a dynaset is opened read-only, whatever the options say.
            const bool dynaset = type == dbOpenDynaset;
            m_pState->cursor = dao_detail::OpenQueryCursor(
                connection, jet, m_pState->parameters, dynaset, !dynaset || (nOptions & dbReadOnly) != 0,
                (nOptions & dbAppendOnly) != 0, (nOptions & dbForwardOnly) != 0, pQueryDef != NULL);
        }

        // The members bound by field exchange find their columns by name.
        m_pState->bindings.clear();
        CDaoFieldExchange fx(CDaoFieldExchange::BindField, this);
        DoFieldExchange(&fx);
        for (dao_detail::FieldBinding& binding : m_pState->bindings) {
            // A bound member whose column the source lacks stops the opening here, before the
            // cursor is put on a row.
            binding.column = m_pState->cursor->ColumnIndex(binding.name);
            if (binding.column < 0)
                DaoThrowError(daoErrItemNotFound);
        }
        m_pState->cursor->Begin();
        m_pDatabase->AddDependent(this);
        AfterMove();
    } catch (...) {
        // Without its cursor the recordset counts as closed again.
        m_pState->cursor.reset();
        m_pState->bindings.clear();
        throw;
    }
}

void CDaoRecordset::Close()
{
    if (m_pState->cursor != nullptr) {
        m_pState->cursor.reset();
        m_pState->bindings.clear();
        m_pState->editMode = dbEditNone;
        m_pState->lastModified.clear();
        if (m_pDatabase != NULL)
            m_pDatabase->RemoveDependent(this);
    }
    // Stands outside the test above because a failed opening may leave an own database without a
    // cursor. It comes after RemoveDependent, which still needs the database.
    if (m_pState->ownDatabase != NULL) {
        delete m_pState->ownDatabase;
        m_pState->ownDatabase = NULL;
        m_pDatabase = NULL;
    }
}

BOOL CDaoRecordset::IsOpen() const
{
    return m_pState->cursor != nullptr;
}

BOOL CDaoRecordset::IsBOF() const
{
    CheckOpen();
    return m_pState->cursor->IsBOF();
}

BOOL CDaoRecordset::IsEOF() const
{
    CheckOpen();
    return m_pState->cursor->IsEOF();
}

BOOL CDaoRecordset::IsDeleted() const
{
    CheckOpen();
    return m_pState->cursor->IsDeleted();
}

BOOL CDaoRecordset::CanAppend() const
{
    return CanUpdate();
}

BOOL CDaoRecordset::CanBookmark()
{
    CheckOpen();
    return !m_pState->cursor->IsForwardOnly();
}

BOOL CDaoRecordset::CanRestart()
{
    return TRUE;
}

BOOL CDaoRecordset::CanScroll() const
{
    CheckOpen();
    return !m_pState->cursor->IsForwardOnly();
}

BOOL CDaoRecordset::CanTransact()
{
    return TRUE;
}

BOOL CDaoRecordset::CanUpdate() const
{
    CheckOpen();
    return m_pState->cursor->CanUpdate();
}

CString CDaoRecordset::GetName()
{
    CheckOpen();
    return m_pState->source.c_str();
}

CString CDaoRecordset::GetSQL() const
{
    // Works on a closed recordset too and gives the source without filter and sort.
    return m_strSQL;
}

short CDaoRecordset::GetType()
{
    CheckOpen();
    return static_cast<short>(m_pState->type);
}

short CDaoRecordset::GetEditMode()
{
    return static_cast<short>(m_pState->editMode);
}

LONG CDaoRecordset::GetRecordCount()
{
    CheckOpen();
    return m_pState->cursor->RecordCount();
}

CString CDaoRecordset::GetValidationRule()
{
    return "";
}

CString CDaoRecordset::GetValidationText()
{
    return "";
}

// Has to follow a successful change of the cursor's place. Off the rows, or on a deleted one, it
// ends the edit but leaves the members with their former values.
void CDaoRecordset::AfterMove()
{
    // Moving away from a row being written gives up the changes.
    m_pState->editMode = dbEditNone;
    dao_detail::Cursor& cursor = *m_pState->cursor;
    if (cursor.IsBOF() || cursor.IsEOF() || cursor.IsDeleted() || m_pState->bindings.empty())
        return;
    CDaoFieldExchange fixup(CDaoFieldExchange::Fixup, this);
    DoFieldExchange(&fixup);
    // Runs second, so that it works on the members as the Fixup pass has left them.
    CDaoFieldExchange store(CDaoFieldExchange::StoreField, this);
    DoFieldExchange(&store);
}

void CDaoRecordset::MoveNext()
{
    CheckOpen();
    // If the cursor raises an error, AfterMove is skipped, and edit mode and members stay as they
    // were. The other moves work alike.
    m_pState->cursor->MoveNext();
    AfterMove();
}

void CDaoRecordset::MovePrev()
{
    CheckOpen();
    m_pState->cursor->MovePrev();
    AfterMove();
}

void CDaoRecordset::MoveFirst()
{
    CheckOpen();
    m_pState->cursor->MoveFirst();
    AfterMove();
}

void CDaoRecordset::MoveLast()
{
    CheckOpen();
    m_pState->cursor->MoveLast();
    AfterMove();
}

void CDaoRecordset::Move(LONG lRows)
{
    CheckOpen();
    m_pState->cursor->Move(lRows);
    AfterMove();
}

BOOL CDaoRecordset::FindNext(LPCSTR lpszFilter)
{
    return Find(AFX_DAO_NEXT, lpszFilter);
}

BOOL CDaoRecordset::FindPrev(LPCSTR lpszFilter)
{
    return Find(AFX_DAO_PREV, lpszFilter);
}

BOOL CDaoRecordset::FindFirst(LPCSTR lpszFilter)
{
    return Find(AFX_DAO_FIRST, lpszFilter);
}

BOOL CDaoRecordset::FindLast(LPCSTR lpszFilter)
{
    return Find(AFX_DAO_LAST, lpszFilter);
}

BOOL CDaoRecordset::Find(LONG lFindType, LPCSTR lpszFilter)
{
    CheckOpen();
    // No match leaves edit mode and members untouched.
    if (!m_pState->cursor->Find(lFindType, lpszFilter != NULL ? lpszFilter : ""))
        return FALSE;
    AfterMove();
    return TRUE;
}

COleVariant CDaoRecordset::GetBookmark()
{
    CheckOpen();
    return dao_detail::BinaryVariant(m_pState->cursor->Bookmark());
}

void CDaoRecordset::SetBookmark(COleVariant varBookmark)
{
    CheckOpen();
    std::string bookmark;
    if (!dao_detail::BinaryOf(varBookmark, &bookmark))
        DaoThrowError(daoErrNotABookmark);
    m_pState->cursor->GoToBookmark(bookmark);
    AfterMove();
}

COleVariant CDaoRecordset::GetLastModifiedBookmark()
{
    CheckOpen();
    // Close empties it; an empty bookmark means that there is no modified row to return to.
    if (m_pState->lastModified.empty())
        DaoThrowError(daoErrNoCurrentRecord);
    return dao_detail::BinaryVariant(m_pState->lastModified);
}

LONG CDaoRecordset::GetAbsolutePosition()
{
    CheckOpen();
    return m_pState->cursor->AbsolutePosition();
}

void CDaoRecordset::SetAbsolutePosition(LONG lPosition)
{
    CheckOpen();
    m_pState->cursor->SetAbsolutePosition(lPosition);
    AfterMove();
}

float CDaoRecordset::GetPercentPosition()
{
    CheckOpen();
    // On a query this counts the rows visited so far, and the percentage is of those: at position
    // 4 with nothing beyond it visited, 100 * 4 / 5 gives 80 even if more rows follow.
    const LONG count = GetRecordCount();
    const LONG position = GetAbsolutePosition();
    return count > 0 && position >= 0 ? 100.0f * static_cast<float>(position) / static_cast<float>(count) : 0.0f;
}

void CDaoRecordset::SetPercentPosition(float fPosition)
{
    CheckOpen();
    // Needed for a full count. With 20 rows, 50 gives position 10, and 100 gives 20, which is
    // lowered to 19; a negative result becomes 0.
    MoveLast();
    const LONG count = GetRecordCount();
    LONG position = static_cast<LONG>(fPosition * static_cast<float>(count) / 100.0f);
    if (position >= count)
        position = count - 1;
    SetAbsolutePosition(position < 0 ? 0 : position);
}

void CDaoRecordset::SetCurrentIndex(LPCSTR lpszIndex)
{
    CheckOpen();
    m_pState->cursor->SetIndex(lpszIndex != NULL ? lpszIndex : "");
    AfterMove();
}

CString CDaoRecordset::GetCurrentIndex()
{
    CheckOpen();
    return m_pState->cursor->CurrentIndex().c_str();
}

BOOL CDaoRecordset::Seek(LPCSTR lpszComparison, COleVariant* pKey1, COleVariant* pKey2, COleVariant* pKey3)
{
    COleVariant keys[3];
    WORD count = 0;
    for (COleVariant* key : {pKey1, pKey2, pKey3}) {
        // The first null pointer ends the key list: with pKey2 null, pKey3 is ignored and one key
        // is used.
        if (key == NULL)
            break;
        keys[count++] = *key;
    }
    return Seek(lpszComparison, keys, count);
}

BOOL CDaoRecordset::Seek(LPCSTR lpszComparison, COleVariant* pKeyArray, WORD nKeys)
{
    CheckOpen();
    std::vector<DaoValue> keys;
    for (WORD i = 0; i < nKeys; ++i)
        keys.push_back(dao_detail::FromVariant(pKeyArray[i], 0));
    // Cleared before the search, so unlike Find, a Seek without a match also gives up an edit.
    m_pState->editMode = dbEditNone;
    if (!m_pState->cursor->Seek(lpszComparison != NULL ? lpszComparison : "", keys))
        return FALSE;
    AfterMove();
    return TRUE;
}

void CDaoRecordset::Requery()
{
    CheckOpen();
    // Type, options and source are copied first because OpenSource overwrites the stored ones.
    const int type = m_pState->type;
    const int options = m_pState->options;
    const CString source = m_pState->source.c_str();
    m_pState->cursor.reset();
    m_pState->editMode = dbEditNone;
    // OpenSource adds the recordset again, so it must first come off the list.
    m_pDatabase->RemoveDependent(this);
    // Passing m_pQueryDef picks up the definition's current values, and true keeps the parameters
    // of other sources. The recordset then stands at its beginning, not on its former row.
    OpenSource(type, options, source, m_pQueryDef, true);
}
