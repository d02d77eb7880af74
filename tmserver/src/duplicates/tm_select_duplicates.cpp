// SelectDuplicates: the units of a language pair whose source text repeats
// that of an earlier unit, both with a translation.
#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

LONG CTMEngine::SelectDuplicates(LPCSTR lpszSourceLang, LPCSTR lpszTargetLang)
{
    ClearLastError();
    m_duplicates.clear();
    m_strDupSourceLang = lpszSourceLang;
    m_strDupTargetLang = lpszTargetLang;
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        // Only values that more than one unit shares can hold duplicates.
        CStringList workList;
        {
            CString sql;
            sql.Format(TMLoadString(IDS_SQL_DUPLICATE_KEYS),
                       static_cast<LPCSTR>(SqlTableName(DataTableName(lpszSourceLang))));
            CTMDataSet keys(m_pDatabase);
            keys.m_bSnapshot = TRUE;
            keys.Open(sql, 2, TMDATA_DUPLICATE_KEYS);
            for (; !keys.IsEOF(); keys.MoveNext()) {
                if (keys.m_TempCount > 1)
                    workList.AddTail(keys.m_IndexString);
            }
        }
        if (workList.IsEmpty())
            return 0;
        LoadDuplicateSet(workList);
        return CountDuplicateGroups();
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    // A walk cut short offers nothing to GetSelectedDuplicate.
    m_duplicates.clear();
    return 0;
}

STDMETHODIMP CTMDaoEngine::SelectDuplicates(BSTR* bstrSrcLang, BSTR* bstrTranLang, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = CTMEngine::SelectDuplicates(TMAnsiFromBSTR(bstrSrcLang), TMAnsiFromBSTR(bstrTranLang));
    });
}
