/*
 * Adds the data row of a new unit and then its aux row under the same id, with no transaction of
 * its own, so the caller's must cover both.
 */
#include "tm_unit_rows.h"

#include "recordsets/tmdatasets.h"

void TMAddUnitRows(CTMDataSet& data, CTMAuxSet& aux, LONG nTID, const TMUnitRows& rows)
{
    data.AddNew();
    data.m_TranslationID = nTID;
    data.m_CodePage = rows.nCodePage;
    data.m_NoOfWords = rows.nWords;
    data.m_TextString = rows.pszText != NULL ? rows.pszText : "";
    data.m_NoUsed = rows.nUsed;
    data.m_Indexed = FALSE;
    data.m_IndexString = rows.pszIndexString != NULL ? rows.pszIndexString : "";
    // Tables made without the analysis flag have no FormatString column, so a null format must
    // leave the field unset.
    if (rows.pszFormat != NULL)
        data.m_FormatString = rows.pszFormat;
    data.Update();

    aux.AddNew();
    aux.m_TranslationID = nTID;
    aux.m_Created = rows.created;
    aux.m_CreatedUserID = rows.pszCreatedID;
    aux.m_LastUsed = rows.lastUsed;
    aux.m_LastModified = rows.lastModified;
    aux.m_ModifiedUserID = rows.pszModifiedID;
    aux.m_ProjectID = rows.nProjectID;
    aux.m_SourceID = rows.nSourceID;
    aux.Update();
}
