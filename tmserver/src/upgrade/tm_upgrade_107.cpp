// Layout 1.06 to 1.07: the one shared text table becomes a data table and
// an aux table per language.
#include "object/tmdaoengine.h"

#include <vector>

#include "dao/dao.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmnamesets.h"
#include "resources/tmresource.h"
#include "schema/tmschema.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"

namespace {

// Splits the one text table into a data and an aux table for each language. UpgradeTo107 reads the
// languages, drops their old indexes, gives the texts a memo field and rebuilds the system tables.
// It then fills each language's tables from the shared one, deletes the rows it copied and indexes
// the language again if it was indexed before. The order matters, since each step reads what the
// one before has left. The caller's transaction surrounds it all, so nothing is committed here.
struct OldLanguage {
    CString strLang;
    // Decides twice: whether an old index table is dropped at the start and whether a new index is
    // built at the end.
    BOOL bIndexed;
};

// The list is read completely and its set closed on return, so the upgrade does not change tables
// under an open language cursor.
std::vector<OldLanguage> ReadLanguages(CDaoDatabase* pDatabase)
{
    std::vector<OldLanguage> languages;
    CTMLangSet set(pDatabase);
    set.m_bSnapshot = TRUE;
    set.Open(TMLoadString(IDS_SQL_LANGUAGES));
    for (; !set.IsEOF(); set.MoveNext())
        languages.push_back({set.m_Lang, set.m_Indexed});
    return languages;
}

// Replaces both system tables but carries the next translation id across, so new units do not
// reuse ids of existing ones.
void RebuildSystemTables(CDaoDatabase* pDatabase, const CString& strSystemRow)
{
    // Numbering starts at 1 if the old table holds no row.
    LONG nNextTransID = 1;
    {
        // The inner block closes this set before its table is deleted; DAO refuses to delete a
        // table that is in use.
        CTMTransIDSet ids(pDatabase);
        ids.m_bSnapshot = TRUE;
        ids.Open(TMLoadString(IDS_SQL_NEXT_TRANS_ID));
        if (!ids.IsEOF())
            nNextTransID = ids.m_NextTransID;
    }
    pDatabase->DeleteTableDef("TMSystem");
    pDatabase->DeleteTableDef("TMTransID");
    const TMFieldLayout systemFields[] = {{"Version", dbDouble, 0, 0}, {"ODBC", dbBoolean, 0, dbUpdatableField}};
    TMCreateTable(*pDatabase, {"TMSystem", systemFields, 2, NULL, 0});
    const TMFieldLayout transFields[] = {{"NextTransID", dbLong, 0, dbUpdatableField}};
    TMCreateTable(*pDatabase, {"TMTransID", transFields, 1, NULL, 0});

    // With dbFailOnError a failed insert throws and so ends the upgrade, where DAO would otherwise
    // skip the row silently.
    pDatabase->Execute(strSystemRow, dbFailOnError);

    CTMTransIDSet ids(pDatabase);
    ids.Open(TMLoadString(IDS_SQL_NEXT_TRANS_ID));
    ids.AddNew();
    ids.m_NextTransID = nNextTransID;
    ids.Update();
}

} // namespace

void CTMDaoEngine::UpgradeTo107()
{
    const std::vector<OldLanguage> languages = ReadLanguages(m_pDatabase);
    for (const OldLanguage& language : languages) {
        if (!language.bIndexed)
            continue;
        try {
            m_pDatabase->DeleteTableDef(FormatTableName(IDS_TM_OLD_INDEX_TABLE, language.strLang));
        } catch (CDaoException* e) {
            e->Delete(); // an old index that is not there needs no dropping
        }
    }

    {
        CDaoTableDef texts(m_pDatabase);
        texts.Open("TMString");
        // DAO cannot change the type of an existing field. A memo field is therefore added beside
        // the old one, filled from it, and only then is the old field deleted.
        texts.CreateField("TextString", dbMemo, 0, dbUpdatableField);
        ExecuteSQL(TMLoadString(IDS_SQL_COPY_OLD_TEXT), FALSE);
        texts.DeleteField("String");
        texts.SetName("TMData");
        texts.Close();
    }
    // The new row still holds the file's old version; UpgradeDatabase writes the new one after the
    // last step.
    RebuildSystemTables(m_pDatabase, "INSERT INTO TMSystem (Version, ODBC) VALUES (" + SqlDouble(m_dFileVersion) +
                                         ", " + SqlLiteral("FALSE") + ")");

    for (const OldLanguage& language : languages) {
        TMCreateTable(*m_pDatabase, TMDataTableLayout(false), DataTableName(language.strLang));
        TMCreateTable(*m_pDatabase, kTMAuxTable, AuxTableName(language.strLang));
        CTMDataSet data(m_pDatabase);
        data.Open(DataTableName(language.strLang), 0, TMDATA_ALL, TRUE);
        CTMAuxSet aux(m_pDatabase);
        aux.Open(AuxTableName(language.strLang), TRUE);

        CString sql;
        sql.Format(TMLoadString(IDS_SQL_OLD_LANGUAGE_ROWS), static_cast<LPCSTR>(SqlText(language.strLang)));
        CTMOldDataSet old(m_pDatabase);
        old.m_bSnapshot = TRUE;
        old.Open(sql);
        for (; !old.IsEOF(); old.MoveNext()) {
            // Each old row becomes one data row and one aux row, tied together by the same
            // m_TranslationID.
            data.AddNew();
            data.m_TranslationID = old.m_TranslationID;
            data.m_CodePage = old.m_CodePage;
            data.m_NoOfWords = old.m_NoOfWords;
            data.m_TextString = old.m_TextString;
            data.m_NoUsed = old.m_NoUsed;
            data.m_Indexed = old.m_Indexed;
            data.m_IndexString = old.m_IndexString;
            data.Update();
            aux.AddNew();
            aux.m_TranslationID = old.m_TranslationID;
            aux.m_Created = old.m_Created;
            aux.m_CreatedUserID = old.m_CreatedUserID;
            aux.m_LastModified = old.m_LastModified;
            aux.m_LastUsed = old.m_LastUsed;
            aux.m_ModifiedUserID = old.m_ModifiedUserID;
            aux.m_ProjectID = old.m_ProjectID;
            aux.m_SourceID = old.m_SourceID;
            aux.Update();
        }
        // All three sets are closed before the old rows are deleted and the index is built, so no
        // cursor holds the tables.
        old.Close();
        data.Close();
        aux.Close();
        sql.Format(TMLoadString(IDS_SQL_DELETE_OLD_LANGUAGE), static_cast<LPCSTR>(SqlText(language.strLang)));
        ExecuteSQL(sql, FALSE);
        // The index is built from the language's new data table, so it has to wait until the rows
        // are in place.
        if (language.bIndexed) {
            BSTR code = TMBSTRFromAnsi(language.strLang);
            LONG nResult = 0;
            CreateIndex(&code, 1, &nResult);
            // The code was allocated here and passed by address, so it is freed here too.
            SysFreeString(code);
        }
    }
    // The shared table can go only after the last language, since each pass of the loop reads from
    // it.
    m_pDatabase->DeleteTableDef("TMData");
}
