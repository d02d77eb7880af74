/*
 * Runs action queries whose values are passed as parameters instead of being written into the SQL.
 * Callers wrap texts with TextParam or TextParamOrNull, and both forms of ExecuteWithParams go
 * through Run, which sets the values by position and executes an unnamed query. Engine errors
 * reach the caller.
 */
#include "termbase/tbstatements.h"

#include "dao/dao.h"

COleVariant TextParam(const CString& text)
{
    return COleVariant(static_cast<LPCSTR>(text), VT_BSTRT);
}

COleVariant TextParamOrNull(const CString& text)
{
    if (text.IsEmpty()) {
        COleVariant null;
        null.vt = VT_NULL;
        return null;
    }
    return TextParam(text);
}

namespace {

void Run(CDaoDatabase* pDatabase, LPCSTR lpszSQL, const COleVariant* params, int count)
{
    CDaoQueryDef query(pDatabase);
    query.Create(NULL, lpszSQL);
    try {
        for (int i = 0; i < count; ++i)
            query.SetParamValue(i, params[i]);
        query.Execute(dbFailOnError);
    } catch (...) {
        // Closes the query on the failing path too, before the exception travels on.
        query.Close();
        throw;
    }
    query.Close();
}

} // namespace

void ExecuteWithParams(CDaoDatabase* pDatabase, LPCSTR lpszSQL, const COleVariant& p1)
{
    Run(pDatabase, lpszSQL, &p1, 1);
}

void ExecuteWithParams(CDaoDatabase* pDatabase, LPCSTR lpszSQL, const COleVariant& p1, const COleVariant& p2)
{
    const COleVariant params[2] = {p1, p2};
    Run(pDatabase, lpszSQL, params, 2);
}
