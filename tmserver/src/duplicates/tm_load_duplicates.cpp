// LoadDuplicateSet: the duplicate pairs of the IndexString values in the work list,
// for the selection's language pair. A unit takes part only when it has a
// translation in the target language. Database errors go to the caller.
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "recordsets/tmdatasets.h"
#include "tm_duplicate_texts.h"

void CTMEngine::LoadDuplicateSet(CStringList& workList)
{
    // By statement: the units of each value, then a look for each one's
    // translation.
    const CString sourceTable = SqlTableName(DataTableName(m_strDupSourceLang));
    const CString targetTable = SqlTableName(DataTableName(m_strDupTargetLang));
    POSITION pos = workList.GetHeadPosition();
    while (pos != NULL) {
        const CString& key = workList.GetNext(pos);
        CTMDataSet source(m_pDatabase);
        source.m_bCheckCacheForDirtyFields = FALSE;
        source.m_strFilter = "IndexString = " + SqlText(key);
        source.Open(sourceTable);
        CTMDuplicateTexts texts;
        for (; !source.IsEOF(); source.MoveNext()) {
            CTMDataSet target(m_pDatabase);
            target.m_bSnapshot = TRUE;
            target.m_strFilter = "TranslationID = " + SqlLong(source.m_TranslationID);
            target.Open(targetTable);
            LONG nHeadID = 0;
            if (!target.IsEOF() && texts.FindOrRemember(source.m_TextString, source.m_TranslationID, nHeadID))
                AddDuplicatePair(nHeadID, source.m_TranslationID);
        }
    }
}

void CTMDaoEngine::LoadDuplicateSet(CStringList& workList)
{
    // Table cursors: the units of a value follow each other in the order of
    // the IndexString index, and a translation is one seek away.
    CTMDataSet source(m_pDatabase);
    source.m_bCheckCacheForDirtyFields = FALSE;
    source.Open(DataTableName(m_strDupSourceLang), 0, TMDATA_ALL, TRUE);
    source.SetCurrentIndex("IndexString");
    CTMDataSet target(m_pDatabase);
    target.m_bCheckCacheForDirtyFields = FALSE;
    target.Open(DataTableName(m_strDupTargetLang), 0, TMDATA_ALL, TRUE);
    target.SetCurrentIndex("DataIndex");

    POSITION pos = workList.GetHeadPosition();
    while (pos != NULL) {
        const CString& key = workList.GetNext(pos);
        COleVariant seekKey(key, VT_BSTRT);
        if (!source.Seek("=", &seekKey))
            continue;
        CTMDuplicateTexts texts;
        for (; !source.IsEOF() && source.m_IndexString == key; source.MoveNext()) {
            COleVariant id(source.m_TranslationID);
            LONG nHeadID = 0;
            if (target.Seek("=", &id) && texts.FindOrRemember(source.m_TextString, source.m_TranslationID, nHeadID))
                AddDuplicatePair(nHeadID, source.m_TranslationID);
        }
    }
}
