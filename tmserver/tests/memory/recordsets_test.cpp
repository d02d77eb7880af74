// Every column set of the recordset classes binds the columns that its
// statement returns, on a memory with one unit in two languages.
#include "memory_fixture.h"

#include <functional>

#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmnamesets.h"
#include "tmserver/tmoptions.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"

namespace {

using namespace tmtest;

// Fixture whose memory holds translation unit 1 as "house" in EN-US and "Haus" in DE. The data and
// aux rows of both languages carry the same TranslationID, so statements that join them find
// exactly this unit.
class RecordsetsTest : public MemoryTest {
protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        // The option is set before the memory is made, since the inserts below need a TMAnalysis
        // table in it.
        m_tm->SetOptions(TMOPT_ANALYSIS_TABLE);
        m_path = CreateOpenMemory();
        // The flag 0x10 gives the table a FormatString column. That is why the EN-US data row
        // below has eight values and the DE row, made with 0, has seven.
        ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", 0x10), 1);
        ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "DE", 0), 1);
        ASSERT_EQ(m_tm->CreateIndexTable("EN-US"), 1);
        // The inserts name no columns, so the number and order of their values must follow the
        // table layouts; a new column in a layout means a new value here. Neighbouring values
        // differ where they can, such as 'anna' as creator and 'bert' as modifier, so that a field
        // bound to the wrong column shows up. TMData without a language suffix is the old layout,
        // which kept all languages in one table.
        for (const char* sql : {
                 "INSERT INTO TMData_EN_US VALUES (1, 65001, 1, 'house', 3, 1, 'house', '<B>house</B>')",
                 "INSERT INTO TMData_DE VALUES (1, 65001, 1, 'Haus', 2, 0, 'haus')",
                 "INSERT INTO TMAux_EN_US VALUES (1, 1.0, 'anna', 2.0, 3.0, 'bert', 0, 0)",
                 "INSERT INTO TMAux_DE VALUES (1, 1.0, 'anna', 2.0, 3.0, 'bert', 0, 0)",
                 "INSERT INTO TMIndex_EN_US VALUES ('house', 1, '1|1\t')",
                 "INSERT INTO TMLanguages VALUES ('EN-US', 1, 'English')",
                 "INSERT INTO TMFilters VALUES (1, 'mine', '', 'EN-US', 65001, '', 'DE', 65001, 1)",
                 "INSERT INTO TMFilterCon VALUES (1, 0, 0, 1, 0, 'NoUsed', '>=', '1')",
                 "INSERT INTO TMAnalysis VALUES (7, 1, 1)",
                 "CREATE TABLE TMTemp (TID INTEGER)",
                 "INSERT INTO TMTemp VALUES (1)",
                 "CREATE TABLE TMData (Lang TEXT, TranslationID INTEGER, CodePage INTEGER, NoOfWords INTEGER, "
                 "TextString TEXT, NoUsed INTEGER, Indexed INTEGER, IndexString TEXT, Created REAL, CreatedUserID "
                 "TEXT, LastModified REAL, ModifiedUserID TEXT, LastUsed REAL, ProjectID INTEGER, SourceID INTEGER)",
                 "INSERT INTO TMData VALUES ('DE', 1, 1252, 1, 'Haus', 0, 0, 'haus', 1, 'a', 1, 'a', 1, 0, 0)",
             })
            RawExec(m_path, sql);
    }

    CString Sql(UINT nID) { return TMLoadString(nID); }
    // Puts table names into the numbered placeholders of a resource statement, each passed through
    // SqlTableName first. Arguments left out are empty strings and also go through it. A %s5 is
    // not handled here and stays in the text for the caller to replace.
    CString Fill(UINT nID, const char* s1, const char* s2 = "", const char* s3 = "", const char* s4 = "")
    {
        CString sql = TMLoadString(nID);
        CTMEngine::ReplacePlaceholder(sql, "%s1", CTMEngine::SqlTableName(s1));
        CTMEngine::ReplacePlaceholder(sql, "%s2", CTMEngine::SqlTableName(s2));
        CTMEngine::ReplacePlaceholder(sql, "%s3", CTMEngine::SqlTableName(s3));
        CTMEngine::ReplacePlaceholder(sql, "%s4", CTMEngine::SqlTableName(s4));
        return sql;
    }
    // The arguments go on to a printf-style Format, which can't check them: each must have the
    // type its conversion expects, such as a char pointer for %s or 1L for a long. Table names
    // come in with their brackets already on.
    template <class... Args>
    CString Format(const CString& format, Args... args)
    {
        CString sql;
        sql.Format(format, args...);
        return sql;
    }

    std::string m_path;
};

TEST_F(RecordsetsTest, EveryColumnSetBindsItsStatement)
{
    // The pointer belongs to m_tm and is good while its memory stays open, which holds for all the
    // cases below.
    CDaoDatabase* db = m_tm->Database();
    struct Case {
        const char* name;
        std::function<bool()> openAndRead; // true when a row came
    };
    // Each case builds its own recordset, opens it with one column set and reads a field straight
    // after Open, when the first row is current. The column set passed to Open has to fit the
    // SELECT list of the statement. Flags such as m_bFormatString and m_bSnapshot are set before
    // Open, because they shape how it binds and opens.
    const Case cases[] = {
        {"data, all", [&] { CTMDataSet s(db); s.m_bFormatString = TRUE; s.Open("TMData_EN_US", 0, TMDATA_ALL, TRUE);
                            return !s.IsEOF() && s.m_FormatString == "<B>house</B>"; }},
        {"data, match count", [&] { CTMDataSet s(db); s.Open(Format(Sql(IDS_SQL_FREQUENT_COUNT), "[TMData_DE]", "0"),
                                                            0, TMDATA_MATCH_COUNT);
                                    return s.m_MatchCount == 1; }},
        {"data, index scan", [&] { CTMDataSet s(db); s.Open(Format(Sql(IDS_SQL_UNINDEXED_UNITS), "[TMData_DE]", "FALSE"),
                                                           0, TMDATA_INDEX_SCAN);
                                   // The DE row was stored with Indexed 0, so a scan for FALSE
                                   // finds it; the EN-US row has 1.
                                   return s.m_TextString == "Haus"; }},
        {"data, texts", [&] { CTMDataSet s(db); s.Open(Format(Sql(IDS_SQL_UNIT_TEXT), "[TMData_DE]", "1"), 0, TMDATA_TEXTS);
                              return s.m_NoOfWords == 1; }},
        {"data, formatted", [&] { CTMDataSet s(db); s.Open(Format(Sql(IDS_SQL_FREQUENT_UNITS), "[TMData_EN_US]", "0"),
                                                          0, TMDATA_FORMATTED);
                                  return s.m_FormatString == "<B>house</B>"; }},
        {"data, duplicate keys", [&] { CTMDataSet s(db); s.Open(Format(Sql(IDS_SQL_DUPLICATE_KEYS), "[TMData_DE]"), 0,
                                                               TMDATA_DUPLICATE_KEYS);
                                       // A key that occurs once still comes back, with a count of
                                       // 1, so the caller has to look at the count to tell real
                                       // duplicates.
                                       return s.m_TempCount == 1 && s.m_IndexString == "haus"; }},
        {"old data", [&] { CTMOldDataSet s(db); s.Open(Format(Sql(IDS_SQL_OLD_LANGUAGE_ROWS), "'DE'"));
                           // The language goes in with its own quotes, as the statement has none
                           // around it. Code page 1252 occurs just in the old TMData row, while
                           // the new tables hold 65001, so the value tells which table was read.
                           return s.m_CodePage == 1252; }},
        {"aux", [&] { CTMAuxSet s(db); s.Open("TMAux_DE", TRUE); return s.m_CreatedUserID == "anna"; }},
        {"index", [&] { CTMIndexSet s(db); s.Open("TMIndex_EN_US", TRUE); return s.m_InRecords == "1|1\t"; }},
        {"sources", [&] { CTMSourceSet s(db); s.Open(Sql(IDS_SQL_SOURCES_DESC)); return s.m_SourceName == "Unknown"; }},
        {"projects", [&] { CTMProjectSet s(db); s.Open(Sql(IDS_SQL_PROJECTS_DESC)); return s.m_ProjectID == 0; }},
        {"languages", [&] { CTMLangSet s(db); s.Open(Sql(IDS_SQL_LANGUAGES)); return s.m_Indexed != FALSE; }},
        {"system, all", [&] { CTMSystemSet s(db); s.Open(Sql(IDS_SQL_SYSTEM_ALL)); return s.m_Version == 1.09; }},
        {"system, sub-version", [&] { CTMSystemSet s(db); s.Open(Sql(IDS_SQL_SUB_VERSION), 1, TMSYSTEM_SUB_VERSION);
                                      return s.m_SubVersion == 0; }},
        {"next id", [&] { CTMTransIDSet s(db); s.Open(Sql(IDS_SQL_NEXT_TRANS_ID)); return s.m_NextTransID == 1; }},
        {"password", [&] { CTMOptionsSet s(db); s.Open(Sql(IDS_SQL_PASSWORD), 1, TMOPTIONS_PASSWORD);
                           return s.m_ConceptID == 0; }},
        {"default languages", [&] { CTMOptionsSet s(db); s.Open(Sql(IDS_SQL_DEFAULT_LANGUAGES), 2, TMOPTIONS_LANGUAGES);
                                    return s.m_DefaultSourceLang.IsEmpty(); }},
        {"analysis", [&] { CTMAnalysisSet s(db); s.Open(Format(Sql(IDS_SQL_ANALYSIS_PAIR), "7", "1"), 3);
                           return s.m_WordCount == 1; }},
        {"analysis ranking", [&] { CTMAnalysisSet s(db); s.Open(Sql(IDS_SQL_SHARED_SOURCES), 3, TMANALYSIS_RANKING);
                                   return s.m_CountVal == 1 && s.m_TWC == 1; }},
        {"selection ids", [&] { CTMSelectionSet s(db); s.m_bSnapshot = TRUE;
                                CString sql = Fill(IDS_SQL_SELECTION, "TMData_EN_US", "TMData_DE");
                                // Fill leaves %s5 alone, so it is emptied here; otherwise the
                                // placeholder itself would reach the database as part of the SQL.
                                CTMEngine::ReplacePlaceholder(sql, "%s5", "");
                                s.Open(sql, 1, TMSELECTION_IDS);
                                return s.m_TranslationID == 1; }},
        {"selected row", [&] { CTMSelectionSet s(db); s.m_bSnapshot = TRUE;
                               // Fill has to run before Format. Format would read %s1 as a %s
                               // followed by the digit 1 and take the unit number for a string
                               // pointer.
                               s.Open(Format(Fill(IDS_SQL_SELECTED_ROW, "TMData_EN_US", "TMData_DE", "TMAux_DE"), 1L));
                               // The source name comes by way of TMAux_DE, whose SourceID 0 leads
                               // to the source "Unknown" that a new memory already has.
                               return s.m_Translation == "Haus" && s.m_SourceName == "Unknown"; }},
        {"filters", [&] { CTMFilterSet s(db); s.Open(Sql(IDS_SQL_FILTERS)); return s.m_FilterName == "mine"; }},
        {"filter ids", [&] { CTMFilterSet s(db); s.Open(Sql(IDS_SQL_FILTER_IDS), 2, TMFILTER_IDS);
                             // With one filter of id 1 stored, the highest id and the number of
                             // filters are both 1.
                             return s.m_MaxFilterID == 1 && s.m_NumFilters == 1; }},
        {"conditions", [&] { CTMConditionSet s(db); s.Open(Format(Sql(IDS_SQL_FILTER_CONDITIONS), "1"));
                             return s.m_Field == "NoUsed"; }},
        {"transfer", [&] { CTMExportSet s(db); s.m_bSnapshot = TRUE;
                           // The transfer statement takes the aux tables of both languages, in the
                           // order source data, source aux, target data, target aux. The two
                           // export statements below take the target's aux table alone, so their
                           // third name is TMAux_DE.
                           s.Open(Fill(IDS_SQL_TRANSFER_ROWS, "TMData_EN_US", "TMAux_EN_US", "TMData_DE", "TMAux_DE"));
                           return s.m_SText == "house" && s.m_TText == "Haus"; }},
        {"export", [&] { CTMExportSet s(db); s.m_bSnapshot = TRUE;
                         s.Open(Fill(IDS_SQL_EXPORT_ROWS, "TMData_EN_US", "TMData_DE", "TMAux_DE"), 14, TMEXPORT_ROW);
                         // 'bert' stands in the ModifiedUserID column of TMAux_DE; a binding
                         // shifted to the creator would give 'anna'.
                         return s.m_TModUserID == "bert"; }},
        {"simple export", [&] { CTMExportSet s(db); s.m_bSnapshot = TRUE;
                                s.Open(Fill(IDS_SQL_EXPORT_SIMPLE_ROWS, "TMData_EN_US", "TMData_DE", "TMAux_DE"), 5,
                                       TMEXPORT_SIMPLE);
                                return s.m_TText == "Haus"; }},
    };
    for (const Case& c : cases) {
        // The try stands inside the loop, so a statement that raises is reported under its case
        // name and the remaining cases still run.
        try {
            EXPECT_TRUE(c.openAndRead()) << c.name;
        } catch (CDaoException* e) {
            // The error details may be absent, hence the "?" in their place. The text is read
            // before Delete, which frees the exception and its details.
            ADD_FAILURE() << c.name << ": " << (e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : CString("?"));
            e->Delete();
        }
    }
}

} // namespace
