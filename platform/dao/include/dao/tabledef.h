// The framework's DAO table definition: a new table built up and appended,
// or an existing one opened to read or change its fields and indexes.
#pragma once

#include "afx/cstring.h"
#include "afx/datetime.h"
#include "afx/object.h"
#include "dao/constants.h"
#include "dao/infos.h"
#include "win/types.h"

class CDaoDatabase;

namespace dao_detail {
struct TableDefState;
}

class CDaoTableDef : public CObject {
    DECLARE_DYNAMIC(CDaoTableDef)
public:
    explicit CDaoTableDef(CDaoDatabase* pDatabase);
    ~CDaoTableDef() override;

    CDaoDatabase* m_pDatabase;

    // A new definition, kept until Append writes it into the file.
    virtual void Create(LPCSTR lpszName, LONG lAttributes = 0, LPCSTR lpszSrcTable = NULL,
                        LPCSTR lpszConnect = NULL);
    // Creates the table with its fields and indexes, as one unit of work.
    virtual void Append();
    // An existing table; 3265 when there is none.
    virtual void Open(LPCSTR lpszName);
    virtual void Close();

    BOOL IsOpen() const;
    BOOL CanUpdate();

    CString GetName();
    // Renames the table (at once when it exists).
    void SetName(LPCSTR lpszName);
    LONG GetAttributes();
    void SetAttributes(LONG lAttributes);
    CString GetConnect();
    CString GetSourceTableName();
    CString GetValidationRule();
    CString GetValidationText();
    COleDateTime GetDateCreated();
    COleDateTime GetDateLastUpdated();
    LONG GetRecordCount();

    // On an existing table these change the file at once, each one unit.
    void CreateField(LPCSTR lpszName, short nType, LONG lSize, LONG lAttributes = 0);
    void CreateField(CDaoFieldInfo& fieldinfo);
    void DeleteField(LPCSTR lpszName);
    void DeleteField(int nIndex);
    // Creating an index that exists fails (3375), also when another user
    // made it a moment ago: the check runs against the file itself.
    void CreateIndex(CDaoIndexInfo& indexinfo);
    void DeleteIndex(LPCSTR lpszName);
    void DeleteIndex(int nIndex);

    short GetFieldCount();
    void GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    void GetFieldInfo(LPCSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    short GetIndexCount();
    void GetIndexInfo(int nIndex, CDaoIndexInfo& indexinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    void GetIndexInfo(LPCSTR lpszName, CDaoIndexInfo& indexinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);

private:
    dao_detail::TableDefState* m_pState;
};
