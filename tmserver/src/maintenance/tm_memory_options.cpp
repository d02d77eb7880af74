// The options row of a memory: the client's password number and the
// default language pair. These show no box: a failure leaves the result 0
// and becomes the last error.
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "object/tmbstr.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"

STDMETHODIMP CTMDaoEngine::GetPassword(LONG* nPassword)
{
    *nPassword = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        try {
            CTMOptionsSet options(m_pDatabase);
            options.m_bSnapshot = TRUE;
            options.Open(TMLoadString(IDS_SQL_PASSWORD), 1, TMOPTIONS_PASSWORD);
            if (!options.IsEOF())
                *nPassword = options.m_ConceptID;
        } catch (CException* e) {
            NoteException(e);
        }
    });
}

STDMETHODIMP CTMDaoEngine::SetPassword(LONG nPassword, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        try {
            CString sql;
            sql.Format(TMLoadString(IDS_SQL_SET_PASSWORD), static_cast<LPCSTR>(SqlLong(nPassword)));
            ExecuteSQL(sql, FALSE);
            // A memory without its options row stores nothing.
            *retval = m_pDatabase->GetRecordsAffected() > 0 ? 1 : 0;
        } catch (CException* e) {
            NoteException(e);
        }
    });
}

STDMETHODIMP CTMDaoEngine::GetDefaultLanguages(BSTR* bstrDefSrc, BSTR* bstrDefTran, LONG* retval)
{
    *bstrDefSrc = NULL;
    *bstrDefTran = NULL;
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        try {
            CTMOptionsSet options(m_pDatabase);
            options.m_bSnapshot = TRUE;
            options.Open(TMLoadString(IDS_SQL_DEFAULT_LANGUAGES), 2, TMOPTIONS_LANGUAGES);
            if (!options.IsEOF() && !options.m_DefaultSourceLang.IsEmpty() &&
                !options.m_DefaultTranLang.IsEmpty()) {
                *bstrDefSrc = TMBSTRFromAnsi(options.m_DefaultSourceLang);
                *bstrDefTran = TMBSTRFromAnsi(options.m_DefaultTranLang);
                *retval = 1;
            }
        } catch (CException* e) {
            NoteException(e);
        }
    });
}

STDMETHODIMP CTMDaoEngine::SetDefaultLanguages(BSTR* bstrDefSrc, BSTR* bstrDefTran, LONG* retval)
{
    // 1 only when the pair was stored, so that a client can tell success
    // from failure.
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        const CString source = TMLangCodeFromBSTR(bstrDefSrc);
        const CString target = TMLangCodeFromBSTR(bstrDefTran);
        if (source.IsEmpty() || target.IsEmpty())
            return;
        try {
            CString sql;
            sql.Format(TMLoadString(IDS_SQL_SET_DEFAULT_LANGUAGES), static_cast<LPCSTR>(SqlText(source)),
                       static_cast<LPCSTR>(SqlText(target)));
            ExecuteSQL(sql, FALSE);
            // A memory without its options row stores nothing.
            *retval = m_pDatabase->GetRecordsAffected() > 0 ? 1 : 0;
        } catch (CException* e) {
            NoteException(e);
        }
    });
}
