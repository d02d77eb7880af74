// Delete: a unit leaves one language, and leaves the memory altogether when
// only one other language would still hold it (a unit needs two languages).
#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmnamesets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

// Fills the same statement twice, first for the language's data table and then for its auxiliary
// table, and runs both on the main database (the FALSE argument).
void CTMDaoEngine::DeleteUnitRows(LONG nTID, LPCSTR lpszLang)
{
    const CString format = TMLoadString(IDS_SQL_DELETE_UNIT);
    CString sql;
    sql.Format(format, static_cast<LPCSTR>(SqlTableName(DataTableName(lpszLang))),
               static_cast<LPCSTR>(SqlLong(nTID)));
    ExecuteSQL(sql, FALSE);
    sql.Format(format, static_cast<LPCSTR>(SqlTableName(AuxTableName(lpszLang))),
               static_cast<LPCSTR>(SqlLong(nTID)));
    ExecuteSQL(sql, FALSE);
}

STDMETHODIMP CTMDaoEngine::Delete(LONG nTID, BSTR* bstrLang, LONG* retval)
{
    *retval = 0;
    // The 0 set above stays as the result when the call is refused, the memory is closed or a DAO
    // or memory exception ends the body, since RunMethod returns S_OK in all these cases.
    return RunMethod(TMMethodEntry::NeedsMemory(IDS_TM_SEARCH_FAILED), [&] {
        const CString lang = TMLangCodeFromBSTR(bstrLang);
        DeleteUnitRows(nTID, lang);

        // Holders are only collected here; the second delete waits until the language set is
        // closed.
        CStringList holders; // the other languages that still hold the unit
        CTMLangSet languages(m_pDatabase);
        languages.m_bSnapshot = TRUE;
        languages.Open(TMLoadString(IDS_SQL_LANGUAGES));
        for (; !languages.IsEOF(); languages.MoveNext()) {
            if (languages.m_Lang == lang)
                continue;
            CString sql;
            sql.Format(TMLoadString(IDS_SQL_UNIT_TEXT),
                       static_cast<LPCSTR>(SqlTableName(DataTableName(languages.m_Lang))),
                       static_cast<LPCSTR>(SqlLong(nTID)));
            CTMDataSet unit(m_pDatabase);
            unit.m_bSnapshot = TRUE;
            unit.Open(sql, 4, TMDATA_TEXTS);
            if (!unit.IsEOF())
                holders.AddTail(languages.m_Lang);
        }
        languages.Close();
        // With the unit in EN, DE and FR, deleting EN leaves two holders and both keep it; with
        // only EN and DE, one holder is left and its rows go too.
        if (holders.GetCount() == 1)
            DeleteUnitRows(nTID, holders.GetHead());
        *retval = 1;
    });
}
