// Query definitions: statements with bound parameters.
#include "dao/querydef.h"

#include "connection.h"
#include "dao/database.h"
#include "dao/exception.h"
#include "jet_tokens.h"
#include "querydef_state.h"

// Holds a statement together with its parameter values and runs it on a database's connection, or
// lends both to a recordset. Create or SetSQL takes the text and works out its parameters,
// SetParamValue stores values by parameter name, and Execute then passes text and values on from
// QueryDefState. Execute needs an open definition, and the database has to be open wherever a
// connection is taken. From Create until Close the definition is registered with its database as a
// dependent.
IMPLEMENT_DYNAMIC(CDaoQueryDef, CObject)

using dao_detail::QueryDefState;

namespace {

dao_detail::Connection& ConnectionOf(CDaoDatabase* database)
{
    if (database == NULL || !database->IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return *database->GetConnection();
}

// The parameters of a statement: its declared ones and the names that name
// no column. A statement that cannot be prepared yet (its table comes
// later) keeps the declared ones; running it reports what is wrong.
std::vector<dao_detail::JetParameter> ParametersOf(dao_detail::Connection& connection, const std::string& sql)
{
    if (sql.empty())
        return {};
    try {
        // The list is copied before the temporary that holds the translation is destroyed at the
        // end of the statement.
        return dao_detail::PrepareJet(connection, sql).Jet().parameters;
    } catch (CException* e) {
        e->Delete();
    }
    try {
        return dao_detail::TranslateJet(sql).parameters;
    } catch (CException* e) {
        e->Delete();
    }
    return {};
}

} // namespace

CDaoQueryDef::CDaoQueryDef(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase), m_pState(new QueryDefState) {}

CDaoQueryDef::~CDaoQueryDef()
{
    // Takes this object off the database's list of dependents, and has to come first because it
    // reads m_pState.
    Close();
    delete m_pState;
}

void CDaoQueryDef::Create(LPCSTR lpszName, LPCSTR lpszSQL)
{
    // Taken before Close, so a call on a closed database raises its error with the old definition
    // still in place.
    dao_detail::Connection& connection = ConnectionOf(m_pDatabase);
    Close();
    m_pState->name = lpszName != NULL ? lpszName : "";
    m_pState->sql = lpszSQL != NULL ? lpszSQL : "";
    m_pState->parameters = ParametersOf(connection, m_pState->sql);
    m_pState->values = dao_detail::ParameterValues();
    m_pState->open = true;
    m_pDatabase->AddDependent(this);
}

// Finds no definition by any name: a closed database is reported first, and otherwise the item is
// not found.
void CDaoQueryDef::Open(LPCSTR)
{
    ConnectionOf(m_pDatabase);
    DaoThrowError(daoErrItemNotFound);
}

void CDaoQueryDef::Close()
{
    // A second call does nothing. Name, text and values stay readable after closing.
    if (!m_pState->open)
        return;
    m_pState->open = false;
    if (m_pDatabase != NULL)
        m_pDatabase->RemoveDependent(this);
}

BOOL CDaoQueryDef::IsOpen() const
{
    return m_pState->open;
}

CString CDaoQueryDef::GetName()
{
    return m_pState->name.c_str();
}

void CDaoQueryDef::SetName(LPCSTR lpszName)
{
    m_pState->name = lpszName != NULL ? lpszName : "";
}

CString CDaoQueryDef::GetSQL()
{
    return m_pState->sql.c_str();
}

void CDaoQueryDef::SetSQL(LPCSTR lpszSQL)
{
    m_pState->sql = lpszSQL != NULL ? lpszSQL : "";
    // Values are kept and matched by name, so a parameter that also occurs in the new text still
    // has its value.
    m_pState->parameters = ParametersOf(ConnectionOf(m_pDatabase), m_pState->sql);
}

BOOL CDaoQueryDef::GetReturnsRecords()
{
    // Works from the text alone, without a connection; text that cannot be translated counts as
    // returning no records.
    try {
        const dao_detail::JetStatement statement = dao_detail::TranslateJet(m_pState->sql);
        return statement.kind == dao_detail::JetStatement::Kind::Select;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

void CDaoQueryDef::Execute(int)
{
    if (!m_pState->open)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    // Cleared first, so that a run that fails leaves 0 rather than the count of the run before.
    m_pState->recordsAffected = 0;
    m_pState->recordsAffected = dao_detail::ExecuteJet(ConnectionOf(m_pDatabase), m_pState->sql, m_pState->values, true);
}

LONG CDaoQueryDef::GetRecordsAffected()
{
    return m_pState->recordsAffected;
}

short CDaoQueryDef::GetParameterCount()
{
    return static_cast<short>(m_pState->parameters.size());
}

void CDaoQueryDef::GetParameterInfo(int nIndex, CDaoParameterInfo& paraminfo, DWORD)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_pState->parameters.size())
        DaoThrowError(daoErrItemNotFound);
    const dao_detail::JetParameter& parameter = m_pState->parameters[static_cast<size_t>(nIndex)];
    paraminfo.m_strName = parameter.name.c_str();
    // A parameter whose type is 0 is reported as text.
    paraminfo.m_nType = parameter.daoType != 0 ? parameter.daoType : static_cast<short>(dbText);
    paraminfo.m_varValue = GetParamValue(nIndex);
}

namespace {

int ParameterIndex(const QueryDefState& state, LPCSTR lpszName)
{
    // A null name is looked up as an empty one. A name that is not found raises an error, so
    // callers get a valid index.
    const std::string name = lpszName != NULL ? lpszName : "";
    for (size_t i = 0; i < state.parameters.size(); ++i) {
        if (dao_detail::SameName(state.parameters[i].name, name))
            return static_cast<int>(i);
    }
    DaoThrowError(daoErrItemNotFound);
}

} // namespace

COleVariant CDaoQueryDef::GetParamValue(LPCSTR lpszName)
{
    return GetParamValue(ParameterIndex(*m_pState, lpszName));
}

COleVariant CDaoQueryDef::GetParamValue(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_pState->parameters.size())
        DaoThrowError(daoErrItemNotFound);
    const dao_detail::JetParameter& parameter = m_pState->parameters[static_cast<size_t>(nIndex)];
    const dao_detail::DaoValue* value = m_pState->values.Find(parameter.name, static_cast<size_t>(nIndex));
    // A parameter that was not set reads as Null here, although running the statement treats it as
    // missing and raises an error.
    if (value == nullptr) {
        COleVariant null;
        null.vt = VT_NULL;
        return null;
    }
    return dao_detail::ToVariant(*value, parameter.daoType);
}

void CDaoQueryDef::SetParamValue(LPCSTR lpszName, const COleVariant& varValue)
{
    SetParamValue(ParameterIndex(*m_pState, lpszName), varValue);
}

void CDaoQueryDef::SetParamValue(int nIndex, const COleVariant& varValue)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_pState->parameters.size())
        DaoThrowError(daoErrItemNotFound);
    const dao_detail::JetParameter& parameter = m_pState->parameters[static_cast<size_t>(nIndex)];
    m_pState->values.Set(parameter.name, dao_detail::FromVariant(varValue, parameter.daoType),
                         static_cast<size_t>(nIndex));
}

void CDaoQueryDef::SetParamValueNull(LPCSTR lpszName)
{
    SetParamValueNull(ParameterIndex(*m_pState, lpszName));
}

void CDaoQueryDef::SetParamValueNull(int nIndex)
{
    // Stores Null as a value, which is not the same as leaving the parameter unset.
    COleVariant null;
    null.vt = VT_NULL;
    SetParamValue(nIndex, null);
}
