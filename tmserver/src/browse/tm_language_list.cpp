// The languages a memory holds: a walk over TMLanguages in code order, and
// whether one language is there.
#include "engine/tmengine.h"

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "dao/dao.h"
#include "tmserver/tmbrowse.h"
#include "recordsets/tmnamesets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "../engine/tm_key_lookup.h"

namespace {

// Copies the row the set stands on and then steps past it, so between calls the set rests on the
// next unread language. The caller must have ruled out the end of the set first.
void TakeLanguage(CTMLangSet& set, TMLanguageRow& row)
{
    row.strLang = set.m_Lang;
    row.strDescription = set.m_Description;
    row.bIndexed = set.m_Indexed ? 1 : 0;
    set.MoveNext();
}

} // namespace

// Starts the walk and returns how many languages there are, with the first one already in row. 0
// means an empty table or a failure; the empty table gives no message.
int CTMEngine::GetFirstLanguage(TMLanguageRow& row)
{
    ClearLastError();
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        m_pLangSet.Make(m_pDatabase);
        m_pLangSet->Open(TMLoadString(IDS_SQL_LANGUAGES));
        if (!m_pLangSet->IsOpen()) {
            ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
            m_pLangSet.Close();
            return 0;
        }
        if (m_pLangSet->IsEOF()) {
            m_pLangSet.Close();
            return 0;
        }
        // A DAO recordset counts only the rows visited so far, so the walk goes to the last row
        // before the count is read, then back.
        m_pLangSet->MoveLast();
        const int nLanguages = static_cast<int>(m_pLangSet->GetRecordCount());
        m_pLangSet->MoveFirst();
        TakeLanguage(*m_pLangSet, row);
        return nLanguages;
    } catch (CDaoException* e) {
        m_pLangSet.Close();
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        m_pLangSet.Close();
        ReportMemoryException(e);
    }
    return 0;
}

// Needs the set that GetFirstLanguage made. With three languages, GetFirstLanguage returns 3, two
// calls here return 1 each, and the next finds the end, closes the set and returns 0.
int CTMEngine::GetNextLanguage(TMLanguageRow& row)
{
    ClearLastError();
    if (!m_pLangSet.IsMade())
        return 0;
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        if (!m_pLangSet->IsOpen() || m_pLangSet->IsEOF()) {
            m_pLangSet.Close();
            return 0;
        }
        TakeLanguage(*m_pLangSet, row);
        return 1;
    } catch (CDaoException* e) {
        m_pLangSet.Close();
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        m_pLangSet.Close();
        ReportMemoryException(e);
    }
    return 0;
}

LONG CTMEngine::DoRecordsExist(LPCSTR lpszLang)
{
    return KeyFindsRow<CTMLangSet>(IDS_SQL_LANGUAGE, lpszLang, IDS_TM_NO_ACCESS);
}
