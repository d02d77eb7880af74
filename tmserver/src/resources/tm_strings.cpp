// The memory server's string table: its messages and every SQL statement
// the engine runs, under their resource ids, registered for this module.
#include "resources/tmstrings.h"

#include <mutex>

#include "afx/resources.h"
#include "win/codepage.h"
#include "resources/tmresource.h"

namespace {

const ResourceString kTMStrings[] = {
    {IDS_TM_SEARCH_FAILED, "Search Failed : Unable to access translation memory"},
    {IDS_TM_NOT_CREATED, "Translation memory not created"},
    {IDS_TM_FILE_EXISTS, "File already exists"},
    {IDS_TM_UPDATE_FAILED, "Update Failed : Unable to access translation memory"},
    {IDS_TM_NO_ACCESS, "Unable to access translation memory"},
    {IDS_TM_READ_ONLY, "Read Only Translation Memory: No translations can be added or updated."},
    {IDS_TM_UPGRADE_READ_ONLY,
     "The upgrade process was unable to proceed due to the\ntranslation memory being 'Read-Only'.\n\n"
     "The translation memory must be opened in Quon without\nthe 'Read-Only' parameter set before it can be used."},
    {IDS_SQL_LANGUAGES, "SELECT Lang, Indexed, Description FROM TMLanguages ORDER BY Lang"},
    {IDS_TM_OLD_INDEX_TABLE, "TMIndex-(%s)"},
    {IDS_TM_UPGRADE_QUESTION,
     "This translation memory requires upgrading before it\ncan be used with the latest version of Quon. It is\n"
     "reccommended that a backup of this translation memory\nis completed before upgrading\n\n"
     "Start translation memory upgrade now?"},
    {IDS_SQL_SOURCE_BY_NAME, "SELECT SourceID, SourceName FROM TMSource WHERE SourceName = %s"},
    {IDS_SQL_PROJECT_BY_NAME, "SELECT ProjectID, ProjectName FROM TMProject WHERE ProjectName = %s"},
    {IDS_SQL_SOURCES_DESC, "SELECT SourceID, SourceName FROM TMSource ORDER BY SourceID DESC"},
    {IDS_SQL_PROJECTS_DESC, "SELECT ProjectID, ProjectName FROM TMProject ORDER BY ProjectID DESC"},
    {IDS_SQL_NEXT_TRANS_ID, "SELECT NextTransID FROM TMTransID"},
    {IDS_SQL_ANALYSIS_PAIR, "SELECT * FROM TMAnalysis WHERE SID = %s AND TID = %s"},
    {IDS_SQL_SYSTEM_ALL, "SELECT * FROM TMSystem"},
    {IDS_SQL_UNINDEXED_UNITS,
     "SELECT TranslationID, CodePage, NoOfWords, TextString, Indexed, IndexString FROM %s WHERE Indexed = %s"},
    {IDS_SQL_SET_UNITS_INDEXED, "UPDATE %s SET Indexed = %s"},
    {IDS_TM_INDEX_DELETE_FAILED, "Index Deletion Failed : No access to translation memory"},
    {IDS_SQL_INDEXED_LANGUAGES, "SELECT Lang, Indexed, Description FROM TMLanguages WHERE Indexed = %s ORDER BY Lang"},
    {IDS_SQL_LANGUAGE, "SELECT Lang, Indexed, Description FROM TMLanguages WHERE Lang = %s"},
    {IDS_SQL_SET_LANGUAGE_INDEXED, "UPDATE TMLanguages SET Indexed = %s WHERE Lang = %s"},
    {IDS_SQL_LANGUAGE_INDEXED, "SELECT Lang, Indexed, Description FROM TMLanguages WHERE Lang = %s AND Indexed = %s"},
    {IDS_SQL_TEXTS_IN, "SELECT TranslationID, CodePage, NoOfWords, TextString FROM %s WHERE TranslationID IN (%s)"},
    {IDS_TM_INDEX_LOCKED,
     "The translation memory index has been locked by another\nuser. Please update the index later using the "
     "'Create Index'\nfunction."},
    {IDS_SQL_FREQUENT_COUNT, "SELECT Count(TranslationID) AS MatchCount FROM %s WHERE NoUsed >= %s"},
    {IDS_SQL_FREQUENT_UNITS,
     "SELECT TranslationID, CodePage, FormatString FROM %s WHERE NoUsed >= %s ORDER BY NoUsed DESC, TranslationID"},
    {IDS_TM_UNABLE_TO_OPEN, "Unable to open translation memory"},
    {IDS_TM_OUT_OF_MEMORY, "Out of Memory!"},
    {IDS_TM_BAD_VERSION, "The version of this translation memory is incompatible with the version of this application."},
    {IDS_TM_NOT_A_MEMORY,
     "This database is not in the Quon Translation Memory database format\nand therefore cannot be opened. "
     "(It may be a Quon Glossary database)."},
    {IDS_TM_UNKNOWN_ODBC_ERROR, "Unknown ODBC Error : %i"},
    {IDS_TM_UNKNOWN_DAO_ERROR, "Unknown DAO Error : %li, %i"},
    {IDS_TM_INDEX_TABLE, "TMIndex_%s"},
    {IDS_TM_CAPTION, "Zef Translation Memory"},
    {IDS_SQL_REBUILD_UNINDEXED, "UPDATE %s SET Indexed = %s"},
    {IDS_SQL_UNIT_TEXT, "SELECT TranslationID, CodePage, NoOfWords, TextString FROM %s WHERE TranslationID = %s"},
    {IDS_TM_DATA_TABLE, "TMData_%s"},
    {IDS_TM_AUX_TABLE, "TMAux_%s"},
    {IDS_SQL_OLD_LANGUAGE_ROWS,
     "SELECT TranslationID, CodePage, NoOfWords, TextString, NoUsed, Indexed, IndexString, Created, CreatedUserID, "
     "LastModified, ModifiedUserID, LastUsed, ProjectID, SourceID FROM TMData WHERE Lang = %s"},
    {IDS_SQL_DELETE_OLD_LANGUAGE, "DELETE FROM TMData WHERE Lang = %s"},
    {IDS_SQL_SHARED_SOURCES,
     "SELECT SID, Count(TID) AS CountVal, Sum(WordCount) AS TWC FROM TMAnalysis WHERE TID IN (SELECT TID FROM "
     "TMTemp) GROUP BY SID  ORDER BY Count(TID) DESC, Sum(WordCount) DESC, SID ASC"},
    {IDS_SQL_TEMP_INDEX, "CREATE INDEX TempIndex ON TMTemp (TID)"},
    {IDS_SQL_SHARED_UNITS, "SELECT TID INTO TMTemp FROM TMAnalysis GROUP BY TID HAVING Count(SID) > 1"},
    {IDS_TM_CHECKING_DATA, "Checking %s data"},
    {IDS_SQL_SELECTED_ROW,
     "SELECT %s1.TranslationID AS TranslationID, %s1.CodePage AS SCodePage, %s1.TextString AS Source, "
     "%s2.CodePage AS TCodePage, %s2.TextString AS Translation, %s2.NoUsed AS NoUsed, %s3.Created AS Created, "
     "%s3.CreatedUserID AS CreatedUserID, %s3.LastUsed AS LastUsed, %s3.LastModified AS LastModified, "
     "%s3.ModifiedUserID AS ModifiedUserID, TMSource.SourceName AS SourceName FROM ((%s1 INNER JOIN %s2 ON "
     "%s1.TranslationID = %s2.TranslationID) INNER JOIN %s3 ON %s1.TranslationID = %s3.TranslationID) LEFT JOIN "
     "TMSource ON %s3.SourceID = TMSource.SourceID WHERE %s1.TranslationID = %li"},
    {IDS_SQL_PASSWORD, "SELECT ConceptID FROM TMOptions"},
    {IDS_SQL_TRANS_ID, "SELECT NextTransID FROM TMTransID"},
    {IDS_SQL_DEFAULT_LANGUAGES, "SELECT DefaultSourceLang, DefaultTranLang FROM TMOptions"},
    {IDS_SQL_SET_DEFAULT_LANGUAGES, "UPDATE TMOptions SET DefaultSourceLang = %s, DefaultTranLang = %s"},
    {IDS_SQL_SET_PASSWORD, "UPDATE TMOptions SET ConceptID = %s"},
    {IDS_SQL_DELETE_UNIT, "DELETE FROM %s WHERE TranslationID = %s"},
    {IDS_SQL_WHERE_UNIT, " WHERE %s.TranslationID = %s "},
    {IDS_SQL_DUPLICATE_ROW,
     "SELECT %s1.TranslationID AS TranslationID, %s1.CodePage AS SCodePage, %s1.TextString AS Source, "
     "%s2.CodePage AS TCodePage, %s2.TextString AS Translation, %s2.NoUsed AS NoUsed, %s3.Created AS Created, "
     "%s3.CreatedUserID AS CreatedUserID, %s3.LastUsed AS LastUsed, %s3.LastModified AS LastModified, "
     "%s3.ModifiedUserID AS ModifiedUserID, TMSource.SourceName AS SourceName FROM ((%s1 INNER JOIN %s2 ON "
     "%s1.TranslationID = %s2.TranslationID) INNER JOIN %s3 ON %s1.TranslationID = %s3.TranslationID) INNER JOIN "
     "TMSource ON %s3.SourceID = TMSource.SourceID%s"},
    {IDS_SQL_FILTERS,
     "SELECT FilterID, FilterName, Source, SourceLang, SourceCP, Target, TargetLang, TargetCP, HasConditions FROM "
     "TMFilters"},
    {IDS_SQL_CONDITION_RECORD, "%i\t%i\t%i\t%s\t%s\t%s\t}@{"},
    {IDS_SQL_FILTER_CONDITIONS,
     "SELECT FilterID, ConditionID, Indent, IsAnd, IsDate, ConField, ConOperation, ConValue FROM TMFilterCon WHERE "
     "FilterID = %s ORDER BY ConditionID"},
    {IDS_SQL_FILTER_BY_NAME,
     "SELECT FilterID, FilterName, Source, SourceLang, SourceCP, Target, TargetLang, TargetCP, HasConditions FROM "
     "TMFilters WHERE FilterName = %s"},
    {IDS_SQL_DELETE_FILTER, "DELETE FROM TMFilters WHERE FilterID = %s"},
    {IDS_SQL_DELETE_CONDITIONS, "DELETE FROM TMFilterCon WHERE FilterID = %s"},
    {IDS_SQL_SUB_VERSION, "SELECT SubVersion FROM TMSystem"},
    {IDS_SQL_EXPORT_COUNT,
     "SELECT COUNT(%s1.TranslationID) AS MatchCount FROM ((%s1 INNER JOIN %s2 ON %s1.TranslationID = "
     "%s2.TranslationID) INNER JOIN %s3 ON %s1.TranslationID = %s3.TranslationID)"},
    {IDS_SQL_TRANSFER_ROWS,
     "SELECT %s1.TranslationID AS TransID, %s1.CodePage AS SCodePage, %s1.NoOfWords AS SWords, %s1.TextString AS "
     "SText, %s1.NoUsed AS SUsed, %s1.IndexString AS SIndexString, %s2.Created AS SCreated, %s2.CreatedUserID AS "
     "SCreatedID, %s2.LastUsed AS SLastUsed,  %s2.LastModified AS SLastMod, %s2.ModifiedUserID AS SModUserID, "
     "%s2.ProjectID AS SProjectID, %s2.SourceID AS SSourceID, %s3.CodePage AS TCodePage, %s3.NoOfWords AS TWords, "
     "%s3.TextString AS TText, %s3.NoUsed AS TUsed, %s3.IndexString AS TIndexString, %s4.Created AS TCreated, "
     "%s4.CreatedUserID AS TCreatedID, %s4.LastUsed AS TLastUsed, %s4.LastModified AS TLastMod, %s4.ModifiedUserID "
     "AS TModUserID, %s4.ProjectID AS TProjecTID, %s4.SourceID AS TSourceID FROM %s4 INNER JOIN (%s3 INNER JOIN "
     "(%s2 INNER JOIN %s1 ON %s2.TranslationID = %s1.TranslationID) ON %s3.TranslationID = %s2.TranslationID) ON "
     "%s4.TranslationID = %s3.TranslationID"},
    {IDS_TM_INVALID_PARAMETERS, "Invalid Parameters passed to TM Object"},
    {IDS_SQL_EXPORT_ROWS,
     "SELECT %s1.TranslationID AS TransID, %s1.CodePage AS SCodePage, %s1.TextString AS SText,  %s2.CodePage AS "
     "TCodePage, %s2.NoOfWords AS TWords, %s2.TextString AS TText, %s2.NoUsed AS TUsed, %s3.Created AS TCreated, "
     "%s3.CreatedUserID AS TCreatedID, %s3.LastUsed AS TLastUsed, %s3.LastModified AS TLastMod, %s3.ModifiedUserID "
     "AS TModUserID, %s3.ProjectID AS TProjectID, %s3.SourceID AS TSourceID FROM %s3 INNER JOIN (%s2 INNER JOIN "
     "%s1 ON %s2.TranslationID = %s1.TranslationID) ON %s3.TranslationID = %s2.TranslationID"},
    {IDS_SQL_EXPORT_SIMPLE_ROWS,
     "SELECT %s1.TranslationID AS TransID, %s1.CodePage AS SCodePage, %s1.TextString AS SText,  %s2.CodePage AS "
     "TCodePage, %s2.TextString AS TText FROM %s3 INNER JOIN (%s2 INNER JOIN %s1 ON %s2.TranslationID = "
     "%s1.TranslationID) ON %s3.TranslationID = %s2.TranslationID"},
    {IDS_SQL_ADD_PROJECT, "INSERT INTO TMProject (ProjectID, ProjectName) VALUES (%s, %s)"},
    {IDS_SQL_ADD_SOURCE, "INSERT INTO TMSource (SourceID, SourceName) VALUES (%s, %s)"},
    {IDS_SQL_ADD_OPTIONS, "INSERT INTO TMOptions (ConceptID, DefaultSourceLang, DefaultTranLang) VALUES (%s, %s, %s)"},
    {IDS_SQL_SELECTION,
     "SELECT %s1.TranslationID AS TranslationID FROM (%s1 INNER JOIN %s2 ON %s1.TranslationID = "
     "%s2.TranslationID) %s5"},
    {IDS_SQL_SELECTION_WITH_AUX,
     "SELECT %s1.TranslationID AS TranslationID FROM ((%s1 INNER JOIN %s2 ON %s1.TranslationID = "
     "%s2.TranslationID) INNER JOIN %s3 ON %s1.TranslationID = %s3.TranslationID) %s5"},
    {IDS_SQL_OLD_CONDITIONS,
     "SELECT FilterID, ConditionID, Indent, IsAnd, IsDate, Field, Operation, Value FROM TMFilterCon"},
    {IDS_SQL_FILTER_IDS, "SELECT MAX(FilterID) AS MaxFilterID, COUNT(FilterID) AS NumFilters FROM TMFilters"},
    {IDS_SQL_DUPLICATE_KEYS, "SELECT Count(TranslationID) AS TempCount, IndexString FROM %s GROUP BY IndexString"},
    {IDS_SQL_DELETE_ALL, "DELETE FROM %s"},
    {IDS_TM_BUSY,
     "The translation memory is busy with another operation. Please try again when it has finished."},
    {IDS_TM_NOT_IMPLEMENTED, "%s is not implemented yet"},
    {IDS_SQL_COPY_OLD_TEXT, "UPDATE TMString SET TextString = [String]"},
    {IDS_SQL_FREQUENT_UNITS_PLAIN,
     "SELECT TranslationID, CodePage, TextString AS FormatString FROM %s WHERE NoUsed >= %s ORDER BY NoUsed DESC, "
     "TranslationID"},
    {IDS_SQL_DROP_SHARED_UNITS, "DROP TABLE TMTemp"},
};

} // namespace

void TMRegisterStrings()
{
    static std::once_flag registered;
    std::call_once(registered, [] { AfxRegisterStringTable(TMModuleHandle(), kTMStrings, std::size(kTMStrings)); });
}

HINSTANCE TMModuleHandle()
{
    return AfxThisModule();
}

CString TMLoadString(UINT nID)
{
    TMRegisterStrings();
    LPWSTR pText = NULL;
    const int length = LoadStringW(TMModuleHandle(), nID, reinterpret_cast<LPWSTR>(&pText), 0);
    if (length <= 0 || pText == NULL)
        return CString();
    // The table holds UTF-16; the engine works in the ANSI code page.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, pText, length, NULL, 0, NULL, NULL);
    CString text;
    if (bytes > 0) {
        WideCharToMultiByte(CP_ACP, 0, pText, length, text.GetBuffer(bytes), bytes, NULL, NULL);
        text.ReleaseBuffer(bytes);
    }
    return text;
}
