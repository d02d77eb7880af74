// ChangeLanguage: a language of the memory takes another code. Its tables,
// its row in TMLanguages and the stored filters that name it change
// together or not at all.
#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "object/tmbstr.h"
#include "engine/tmlanguages.h"
#include "recordsets/tmnamesets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "engine/tmtransaction.h"

namespace {

void RenameTable(CDaoDatabase* pDatabase, LPCSTR lpszOld, LPCSTR lpszNew)
{
    CDaoTableDef table(pDatabase);
    table.Open(lpszOld);
    table.SetName(lpszNew);
    table.Close();
}

} // namespace

void CTMDaoEngine::RenameLanguage(LPCSTR lpszOld, LPCSTR lpszNew)
{
    RenameTable(m_pDatabase, DataTableName(lpszOld), DataTableName(lpszNew));
    RenameTable(m_pDatabase, AuxTableName(lpszOld), AuxTableName(lpszNew));

    BOOL bIndexed = FALSE;
    CTMLangSet languages(m_pDatabase);
    languages.Open(TMLoadString(IDS_SQL_LANGUAGES));
    for (; !languages.IsEOF(); languages.MoveNext()) {
        if (languages.m_Lang != lpszOld)
            continue;
        bIndexed = bIndexed || languages.m_Indexed;
        languages.Edit();
        languages.m_Lang = lpszNew;
        // A code the language table lacks keeps the old description.
        if (TMGetLCID(lpszNew) != 0)
            languages.m_Description = TMGetLangDescription(lpszNew);
        if (languages.CanUpdate())
            languages.Update();
    }
    languages.Close();
    if (bIndexed)
        RenameTable(m_pDatabase, IndexTableName(lpszOld), IndexTableName(lpszNew));

    CTMFilterSet filters(m_pDatabase);
    filters.Open(TMLoadString(IDS_SQL_FILTERS));
    for (; !filters.IsEOF(); filters.MoveNext()) {
        const bool source = filters.m_SourceLang == lpszOld;
        const bool target = filters.m_TargetLang == lpszOld;
        if (!source && !target)
            continue;
        filters.Edit();
        if (source)
            filters.m_SourceLang = lpszNew;
        if (target)
            filters.m_TargetLang = lpszNew;
        filters.Update();
    }
    filters.Close();
}

STDMETHODIMP CTMDaoEngine::ChangeLanguage(BSTR* bstrOldLang, BSTR* bstrNewLang, LONG* nRetVal)
{
    *nRetVal = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        // Every set and cached name of the old code goes first (and the
        // last error with them).
        Reset();
        const CString oldLang = TMLangCodeFromBSTR(bstrOldLang);
        const CString newLang = TMLangCodeFromBSTR(bstrNewLang);
        if (!IsDatabaseOpen()) {
            ShowMessage(IDS_TM_NO_ACCESS, MB_ICONWARNING, 0);
            return;
        }
        if (oldLang.IsEmpty() || newLang.IsEmpty()) {
            ShowMessage(IDS_TM_INVALID_PARAMETERS, MB_ICONWARNING, 0);
            return;
        }
        // A failure is reported and undone as a whole: a memory whose tables
        // carry one code and whose language list another cannot be used.
        CTMTransaction work(m_pDatabase);
        RenameLanguage(oldLang, newLang);
        work.Commit();
        *nRetVal = 1;
    });
}
