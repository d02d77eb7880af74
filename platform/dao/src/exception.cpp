// The database exception and the engine's error texts.
#include "dao/exception.h"

#include <cstring>

// Builds and throws the two sorts of database exception and turns them into message text.
// DaoThrowError is for engine errors: it looks up the wording by code, puts in the name concerned
// and attaches a CDaoErrorInfo. AfxThrowDaoException is for framework errors and leaves
// m_pErrorInfo NULL. The other methods tell the two apart by that pointer. Both throw a pointer to
// an object on the heap, which the catcher must release in the usual MFC way, with Delete.
IMPLEMENT_DYNAMIC(CDaoException, CException)

namespace {

// An entry pairs a code with its wording. The table is searched from the top and the first match
// is used, so a second entry with the same code would have no effect.
struct ErrorText {
    LONG code;
    const char* text; // %1: the name the error is about
};

// The engine's own wording, so that messages read as users know them.
constexpr ErrorText kErrorTexts[] = {
    {daoErrInvalidArgument, "Invalid argument."},
    {daoErrTableExists, "Table '%1' already exists."},
    {daoErrNoCurrentIndex, "Operation invalid without a current index."},
    {daoErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
    {daoErrNoCurrentRecord, "No current record."},
    {daoErrDuplicateKey,
     "The changes you requested to the table were not successful because they would create duplicate values "
     "in the index, primary key, or relationship.  Change the data in the field or fields that contain "
     "duplicate data, remove the index, or redefine the index to permit duplicate entries and try again."},
    {daoErrFileNotFound, "Could not find file '%1'."},
    {daoErrReadOnly, "Cannot update.  Database or object is read-only."},
    {daoErrDiskError, "Disk or network error."},
    {daoErrInvalidPath,
     "'%1' is not a valid path.  Make sure that the path name is spelled correctly and that you are "
     "connected to the server on which the file resides."},
    {daoErrFileInUse, "Could not use '%1'; file already in use."},
    {daoErrCorrupt,
     "Cannot open database '%1'.  It may not be a database that your application recognizes, or the file "
     "may be corrupt."},
    {daoErrNoPermission,
     "The database engine cannot open the file '%1'.  It is already opened exclusively by another user, "
     "or you need permission to view its data."},
    {daoErrIndexNull, "Index or primary key cannot contain a Null value."},
    {daoErrTooFewParameters, "Too few parameters. Expected %1."},
    {daoErrSelectExecuted, "Cannot execute a select query."},
    {daoErrSyntax, "Syntax error in query expression '%1'."},
    {daoErrTableNotFound,
     "The database engine cannot find the input table or query '%1'.  Make sure it exists and that its "
     "name is spelled correctly."},
    {daoErrNotABookmark, "Not a valid bookmark."},
    {daoErrFieldTooSmall,
     "The field is too small to accept the amount of data you attempted to add.  Try inserting or pasting "
     "less data."},
    {daoErrFieldNotUpdatable, "Field cannot be updated."},
    {daoErrRecordDeleted, "Record is deleted."},
    {daoErrFieldExists, "Cannot define field more than once."},
    {daoErrDatabaseExists, "Database already exists."},
    {daoErrTableInUse,
     "The database engine could not lock table '%1' because it is already in use by another person or "
     "process."},
    {daoErrInvalidOperation, "Invalid operation."},
    {daoErrNotSupported, "Operation is not supported for this type of object."},
    {daoErrLocked, "Could not update; currently locked."},
    {daoErrNoFields, "No field defined--cannot append TableDef or Index."},
    {daoErrItemNotFound, "Item not found in this collection."},
    {daoErrFieldInIndex, "Cannot delete a field that is part of an index or is needed by the system."},
    {daoErrRequiredNull,
     "The field '%1' cannot contain a Null value because the Required property for this field is set to "
     "True.  Enter a value in this field."},
    {daoErrUnrecognizedFormat, "Unrecognized database format '%1'."},
    {daoErrIndexExists, "Table already has an index named '%1'."},
    {daoErrNoSuchTable, "Table '%1' does not exist."},
    {daoErrConversion, "Data type conversion error."},
    {daoErrTypeMismatch, "Data type mismatch in criteria expression."},
    {daoErrNotAnIndex, "'%1' is not an index in this table."},
};

// The status code the engine's automation interface gives with an error.
SCODE ScodeOf(LONG lErrorCode)
{
    // Only the low 16 bits of the code are kept, under a fixed upper half: 3021 is 0x0BCD and
    // gives 0x800A0BCD. The work is done unsigned and cast at the end, as the result has its top
    // bit set.
    return static_cast<SCODE>(0x800A0000UL | (static_cast<ULONG>(lErrorCode) & 0xFFFF));
}

} // namespace

CDaoException::CDaoException() : m_pErrorInfo(NULL), m_scode(S_OK), m_nAfxDaoError(NO_AFX_DAO_ERROR) {}

CDaoException::~CDaoException()
{
    // The exception owns its error info. For a framework error the pointer is NULL, and deleting
    // that does nothing.
    delete m_pErrorInfo;
}

short CDaoException::GetErrorCount()
{
    // There is never more than one error: 1 for an engine error, 0 for a framework error, which
    // has no info to read.
    return m_pErrorInfo != NULL ? 1 : 0;
}

// The index is ignored. Callers can read m_pErrorInfo directly, but it is NULL when GetErrorCount
// gives 0.
void CDaoException::GetErrorInfo(int)
{
    // The one error is kept in m_pErrorInfo from the start.
}

BOOL CDaoException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // Set before the buffer is checked, so the caller gets a defined help context even when the
    // result is FALSE.
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    CString text;
    // A framework error has no description, so its number is shown instead.
    if (m_pErrorInfo != NULL)
        text = m_pErrorInfo->m_strDescription;
    else
        text.Format("DAO error %d.", m_nAfxDaoError);
    size_t n = static_cast<size_t>(text.GetLength());
    // One place is kept for the closing zero, so a text exactly as long as the buffer is shortened
    // too. With nMaxError 10, the 18 characters of "No current record." become "No curren" and a
    // zero at index 9. A shortened message still returns TRUE.
    if (n >= nMaxError)
        n = nMaxError - 1;
    memcpy(lpszError, static_cast<LPCSTR>(text), n);
    lpszError[n] = '\0';
    return TRUE;
}

// Leaves m_pErrorInfo NULL, so handlers must look at m_nAfxDaoError for the cause and must not
// read the error info unchecked.
void AfxThrowDaoException(int nAfxDaoError, SCODE scode)
{
    CDaoException* e = new CDaoException;
    e->m_nAfxDaoError = nAfxDaoError;
    e->m_scode = scode;
    throw e;
}

void DaoThrowError(LONG lErrorCode, LPCSTR lpszDetail)
{
    CString description;
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == lErrorCode) {
            description = entry.text;
            break;
        }
    }
    // A code that is not in the table still gets a message, with its number in it.
    if (description.IsEmpty())
        description.Format("Database error %d.", static_cast<int>(lErrorCode));
    // With the detail "Orders", "Table '%1' already exists." becomes "Table 'Orders' already
    // exists." A NULL detail leaves the quotes empty, so pass a name for each error whose text has
    // a %1. Texts without it ignore the detail.
    description.Replace("%1", lpszDetail != NULL ? lpszDetail : "");

    CDaoException* e = new CDaoException;
    // From here the exception owns the info and frees it in its destructor.
    e->m_pErrorInfo = new CDaoErrorInfo;
    e->m_pErrorInfo->m_lErrorCode = lErrorCode;
    e->m_pErrorInfo->m_strSource = "DAO.Database";
    e->m_pErrorInfo->m_strDescription = description;
    e->m_pErrorInfo->m_lHelpContext = 0;
    e->m_scode = ScodeOf(lErrorCode);
    // Marks this as an engine error; the cause is in m_lErrorCode, and m_scode carries the same
    // code in its low half.
    e->m_nAfxDaoError = NO_AFX_DAO_ERROR;
    throw e;
}
