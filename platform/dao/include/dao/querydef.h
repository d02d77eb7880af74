// The framework's DAO query definition: a Jet statement with parameters
// whose values are bound, never pasted into the text. Temporary ones (no
// name) are what the programs use; a name is kept but not stored in the file.
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"
#include "com/ole_variant.h"
#include "dao/constants.h"
#include "dao/infos.h"
#include "win/types.h"

class CDaoDatabase;

namespace dao_detail {
struct QueryDefState;
}

class CDaoQueryDef : public CObject {
    DECLARE_DYNAMIC(CDaoQueryDef)
public:
    explicit CDaoQueryDef(CDaoDatabase* pDatabase);
    ~CDaoQueryDef() override;

    CDaoDatabase* m_pDatabase;

    // The parameters are those of a PARAMETERS clause and the names that
    // name no column (Jet takes them as parameters, as the filters' P1).
    virtual void Create(LPCSTR lpszName = NULL, LPCSTR lpszSQL = NULL);
    // Stored query definitions do not exist here: 3265.
    virtual void Open(LPCSTR lpszName = NULL);
    virtual void Close();
    BOOL IsOpen() const;

    CString GetName();
    void SetName(LPCSTR lpszName);
    CString GetSQL();
    void SetSQL(LPCSTR lpszSQL);
    BOOL GetReturnsRecords();

    // Runs an action query with the parameter values set; one unit of work.
    virtual void Execute(int nOptions = dbFailOnError);
    LONG GetRecordsAffected();

    short GetParameterCount();
    void GetParameterInfo(int nIndex, CDaoParameterInfo& paraminfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    // Names compare without regard to case; 3265 for an unknown one.
    COleVariant GetParamValue(LPCSTR lpszName);
    COleVariant GetParamValue(int nIndex);
    void SetParamValue(LPCSTR lpszName, const COleVariant& varValue);
    void SetParamValue(int nIndex, const COleVariant& varValue);
    void SetParamValueNull(LPCSTR lpszName);
    void SetParamValueNull(int nIndex);

    // The layer's own: the state a recordset opens on.
    dao_detail::QueryDefState* GetState() const { return m_pState; }

private:
    dao_detail::QueryDefState* m_pState;
};
