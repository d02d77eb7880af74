// The framework's DAO recordset and its field exchange.
//
// Types: a table recordset (dbOpenTable) walks a table in the order of its
// current index, sees every change at once and finds rows with Seek; a
// dynaset (dbOpenDynaset) holds the keys of the rows its query selected and
// reads each row when it comes to it, so it sees changes to those rows; a
// snapshot (dbOpenSnapshot) holds a copy of the rows and cannot be changed.
// A dynaset over more than one table, or over grouped or distinct rows, is
// read-only like a snapshot.
//
// Record counts follow the engine: a table recordset knows its count; the
// others count the rows visited so far, all of them after MoveLast.
#pragma once

#include "afx/coll_typed.h"
#include "afx/cstring.h"
#include "afx/datetime.h"
#include "afx/object.h"
#include "com/ole_variant.h"
#include "dao/constants.h"
#include "dao/infos.h"
#include "win/types.h"

class CDaoDatabase;
class CDaoQueryDef;
class CDaoTableDef;
class CDaoRecordset;

namespace dao_detail {
struct RecordsetState;
}

class CDaoFieldExchange {
public:
    // What the field exchange functions are asked to do.
    enum DFX_Operation {
        BindField,      // name the column of each field
        BindParam,      // hand over each parameter's name and value
        Fixup,          // current row into the members
        StoreField,     // keep a copy of each member (to see changes)
        MarkForAddNew,  // members to Null for a new row
        SetFieldNull,   // members (all, or the one at m_pvField) to Null
        SetDirtyField,  // changed members into the row being written
        MaxDFXOperation
    };
    enum FieldType { none, outputColumn, param };

    CDaoFieldExchange(UINT nOperation, CDaoRecordset* prs, void* pvField = NULL);

    void SetFieldType(UINT nFieldType);
    BOOL IsValidOperation();

    UINT m_nOperation;
    CDaoRecordset* m_prs;
    UINT m_nFieldType;
    void* m_pvField; // SetFieldNull: the member, or NULL for all
    BOOL m_bNull;    // SetFieldNull: set (TRUE) or clear
    int m_nField;    // running number of the current output field
    int m_nParam;    // running number of the current parameter
};

class CDaoRecordset : public CObject {
    DECLARE_DYNAMIC(CDaoRecordset)
public:
    // NULL: the recordset opens GetDefaultDBName() itself.
    explicit CDaoRecordset(CDaoDatabase* pDatabase = NULL);
    ~CDaoRecordset() override;

    CDaoDatabase* m_pDatabase;
    CString m_strSQL;
    CString m_strFilter;
    CString m_strSort;
    int m_nFields;
    int m_nParams;
    BOOL m_bCheckCacheForDirtyFields;
    int m_nDefaultType;
    CDaoQueryDef* m_pQueryDef;
    CDaoTableDef* m_pTableDef;

    // lpszSQL: a table name ("[GDMain]" or "GDMain") or a Jet SELECT; NULL
    // takes GetDefaultSQL(). m_strFilter and m_strSort narrow and order the
    // rows of a dynaset or snapshot.
    virtual void Open(int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, LPCSTR lpszSQL = NULL, int nOptions = 0);
    virtual void Open(CDaoQueryDef* pQueryDef, int nOpenType = dbOpenDynaset, int nOptions = 0);
    virtual void Open(CDaoTableDef* pTableDef, int nOpenType = dbOpenTable, int nOptions = 0);
    virtual void Close();

    BOOL IsOpen() const;
    BOOL IsBOF() const;
    BOOL IsEOF() const;
    BOOL IsDeleted() const;
    BOOL CanAppend() const;
    BOOL CanBookmark();
    BOOL CanRestart();
    BOOL CanScroll() const;
    BOOL CanTransact();
    BOOL CanUpdate() const;

    CString GetName();
    CString GetSQL() const;
    short GetType();
    short GetEditMode();
    LONG GetRecordCount();
    CString GetValidationRule();
    CString GetValidationText();

    // Every move throws 3021 when there is no row to move to in an empty
    // recordset, or when moving on from the end or the start.
    void MoveNext();
    void MovePrev();
    void MoveFirst();
    void MoveLast();
    virtual void Move(LONG lRows);

    // Dynasets and snapshots; the criteria are a Jet expression. When
    // nothing matches, the current row stays where it was.
    BOOL FindNext(LPCSTR lpszFilter);
    BOOL FindPrev(LPCSTR lpszFilter);
    BOOL FindFirst(LPCSTR lpszFilter);
    BOOL FindLast(LPCSTR lpszFilter);
    virtual BOOL Find(LONG lFindType, LPCSTR lpszFilter);

    COleVariant GetBookmark();
    void SetBookmark(COleVariant varBookmark);
    COleVariant GetLastModifiedBookmark();
    LONG GetAbsolutePosition();
    void SetAbsolutePosition(LONG lPosition);
    float GetPercentPosition();
    void SetPercentPosition(float fPosition);

    // Table recordsets: the current index by its DAO name (3800 when the
    // table has none of that name); setting it moves to the first row.
    void SetCurrentIndex(LPCSTR lpszIndex);
    CString GetCurrentIndex();
    // lpszComparison "=", ">=", ">", "<=" or "<"; keys for the first fields
    // of the current index. TRUE when a row was found (it is then the
    // current row); otherwise there is no current row.
    BOOL Seek(LPCSTR lpszComparison, COleVariant* pKey1, COleVariant* pKey2 = NULL, COleVariant* pKey3 = NULL);
    BOOL Seek(LPCSTR lpszComparison, COleVariant* pKeyArray, WORD nKeys);

    virtual void AddNew();
    virtual void Edit();
    // Writes the changed fields; one unit of work.
    virtual void Update();
    virtual void CancelUpdate();
    virtual void Delete();
    // Runs the query again (with the parameters as they are now) and moves
    // to its first row.
    virtual void Requery();

    // Text comes as 8-bit bytes (V_BSTRT), as the ANSI build gets it, and
    // goes in the same way: COleVariant(text, VT_BSTRT). So do keys of Seek
    // and parameter values.
    virtual void GetFieldValue(LPCSTR lpszName, COleVariant& varValue);
    virtual void GetFieldValue(int nIndex, COleVariant& varValue);
    virtual COleVariant GetFieldValue(LPCSTR lpszName);
    virtual COleVariant GetFieldValue(int nIndex);
    virtual void SetFieldValue(LPCSTR lpszName, const COleVariant& varValue);
    virtual void SetFieldValue(int nIndex, const COleVariant& varValue);
    void SetFieldValue(LPCSTR lpszName, LPCSTR lpszValue);
    void SetFieldValue(int nIndex, LPCSTR lpszValue);
    void SetFieldValueNull(LPCSTR lpszName);
    void SetFieldValueNull(int nIndex);

    short GetFieldCount();
    void GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    void GetFieldInfo(LPCSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    short GetIndexCount();
    void GetIndexInfo(int nIndex, CDaoIndexInfo& indexinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    void GetIndexInfo(LPCSTR lpszName, CDaoIndexInfo& indexinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);

    // Bound members, named by their address (NULL: all of them).
    void SetFieldDirty(void* pv, BOOL bDirty = TRUE);
    void SetFieldNull(void* pv, BOOL bNull = TRUE);
    BOOL IsFieldDirty(void* pv);
    BOOL IsFieldNull(void* pv);
    BOOL IsFieldNullable(void* pv);

    COleVariant GetParamValue(int nIndex);
    COleVariant GetParamValue(LPCSTR lpszName);
    void SetParamValue(int nIndex, const COleVariant& varValue);
    void SetParamValue(LPCSTR lpszName, const COleVariant& varValue);
    void SetParamValueNull(int nIndex);
    void SetParamValueNull(LPCSTR lpszName);

    // Kept for the callers' sake; rows are read as they are needed.
    void SetCacheSize(LONG lSize);
    LONG GetCacheSize();
    void SetCacheStart(COleVariant varBookmark);
    void FillCache(LONG* pSize = NULL, COleVariant* pBookmark = NULL);
    void SetLockingMode(BOOL bPessimistic);
    BOOL GetLockingMode();

    virtual CString GetDefaultDBName();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CDaoFieldExchange* pFX);

    // The layer's own: the state the field exchange functions work on.
    dao_detail::RecordsetState* GetState() const { return m_pState; }

private:
    dao_detail::RecordsetState* m_pState;

    void OpenSource(int nOpenType, int nOptions, const CString& source, CDaoQueryDef* pQueryDef, bool bRequery);
    void AfterMove();
    void CheckOpen() const;
};

// Field exchange: bind a member to a column (output) or a parameter, by name.
void DFX_Text(CDaoFieldExchange* pFX, LPCSTR lpszName, CString& value, int nPreAllocSize = AFX_DAO_TEXT_DEFAULT_SIZE,
              DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Binary(CDaoFieldExchange* pFX, LPCSTR lpszName, CByteArray& value,
                int nPreAllocSize = AFX_DAO_BINARY_DEFAULT_SIZE, DWORD dwBindOptions = 0);
void DFX_Bool(CDaoFieldExchange* pFX, LPCSTR lpszName, BOOL& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Byte(CDaoFieldExchange* pFX, LPCSTR lpszName, BYTE& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Short(CDaoFieldExchange* pFX, LPCSTR lpszName, short& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
// The engine's Long is 32 bits; a member of the platform's long takes it too.
void DFX_Long(CDaoFieldExchange* pFX, LPCSTR lpszName, LONG& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Long(CDaoFieldExchange* pFX, LPCSTR lpszName, long& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Single(CDaoFieldExchange* pFX, LPCSTR lpszName, float& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Double(CDaoFieldExchange* pFX, LPCSTR lpszName, double& value, DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_DateTime(CDaoFieldExchange* pFX, LPCSTR lpszName, COleDateTime& value,
                  DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
