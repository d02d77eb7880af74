// Whether a query by one text key finds a row: the shared form of the
// existence checks of languages and filters.
#pragma once

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "dao/dao.h"
#include "engine/tmengine.h"
#include "resources/tmstrings.h"

template <class TSet>
LONG CTMEngine::KeyFindsRow(UINT nQueryID, LPCSTR lpszKey, UINT nClosedMessage)
{
    ClearLastError();
    if (lpszKey == NULL || *lpszKey == '\0')
        return 0;
    if (!IsDatabaseOpen()) {
        ShowMessage(nClosedMessage, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        CString sql;
        sql.Format(TMLoadString(nQueryID), static_cast<LPCSTR>(SqlText(lpszKey)));
        TSet set(m_pDatabase);
        set.m_bSnapshot = TRUE;
        set.Open(sql);
        return set.IsEOF() ? 0 : 1;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}
