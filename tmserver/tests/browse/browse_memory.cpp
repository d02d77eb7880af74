/*
 * Builds a small memory for the browse tests and wraps the engine calls they repeat. SetUp creates
 * the language tables first, then writes the units into them, then adds index rows by hand, so a
 * query's result can be worked out from the literals here. Select asks the engine for a selection,
 * and Walk steps through the one the engine holds, so the two share state through m_tm. Text SQL
 * goes through Exec, which pastes values between double quotes and so needs texts without that
 * character.
 */
#include "browse_memory.h"

#include "dao/dao.h"

namespace browsetest {

// Unit 3 names a source without a name row and a project without one.
const Unit kUnits[] = {
    {1, "the red house", "das rote Haus", 5, 40000.25, 1},
    {2, "the red car", "das rote Auto", 1, 40001.5, 1},
    {3, "a blue house", "ein blaues Haus", 7, 40002.0, 99},
};
const size_t kUnitCount = std::size(kUnits);

void BrowseTest::SetUp()
{
    MemoryTest::SetUp();
    m_path = CreateOpenMemory("browse");
    Exec("INSERT INTO TMSource (SourceID, SourceName) VALUES (1, \"a.doc\")");
    // The languages come before the units because AddUnit inserts into tables that AddLanguage
    // creates.
    AddLanguage("EN-US", "English (United States)", true);
    AddLanguage("DE-CH", "German (Germany)", true);
    for (const Unit& unit : kUnits)
        AddUnit(unit);
    // Index words are in lower case, although the units have "Haus" and "Auto". "a" and "ein" get
    // no row.
    AddIndexWord("EN-US", "the", {1, 2});
    AddIndexWord("EN-US", "red", {1, 2});
    AddIndexWord("EN-US", "house", {1, 3});
    AddIndexWord("EN-US", "car", {2});
    AddIndexWord("EN-US", "blue", {3});
    AddIndexWord("DE-CH", "das", {1, 2});
    AddIndexWord("DE-CH", "rote", {1, 2});
    AddIndexWord("DE-CH", "haus", {1, 3});
    AddIndexWord("DE-CH", "auto", {2});
    AddIndexWord("DE-CH", "blaues", {3});
}

void BrowseTest::Exec(const std::string& sql)
{
    // A failing statement marks the test as failed but does not stop it, so the caller goes on
    // with the next statement.
    try {
        m_tm->Database()->Execute(sql.c_str());
    } catch (CDaoException* e) {
        ADD_FAILURE() << "cannot run " << sql;
        e->Delete();
    }
}

void BrowseTest::AddLanguage(const char* pszLang, const char* pszDescription, bool bIndexed)
{
    // ASSERT_EQ returns from this function only: after a failure the TMLanguages row is not
    // written, yet SetUp continues.
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, pszLang, 0), 1);
    ASSERT_EQ(m_tm->CreateIndexTable(pszLang), 1);
    ASSERT_EQ(m_tm->CreateIndexKey(pszLang), 1);
    Exec(std::string("INSERT INTO TMLanguages (Lang, Indexed, Description) VALUES (\"") + pszLang + "\", " +
         (bIndexed ? "True" : "False") + ", \"" + pszDescription + "\")");
}

void BrowseTest::AddUnit(const Unit& unit)
{
    const std::string id = std::to_string(unit.nTID);
    const auto dataRow = [&](const char* pszTable, const char* pszText, LONG nNoUsed) {
        Exec(std::string("INSERT INTO ") + pszTable +
             " (TranslationID, CodePage, NoOfWords, TextString, NoUsed, Indexed, IndexString) VALUES (" + id +
             ", 65001, 3, \"" + pszText + "\", " + std::to_string(nNoUsed) + ", True, \"\")");
    };
    const auto auxRow = [&](const char* pszTable) {
        Exec(std::string("INSERT INTO ") + pszTable +
             " (TranslationID, Created, CreatedUserID, LastUsed, LastModified, ModifiedUserID, ProjectID, "
             "SourceID) VALUES (" + id + ", " + std::to_string(unit.dCreated) + ", \"maker\", 0, " +
             std::to_string(unit.dCreated + 1.0) + ", \"editor\", 42, " + std::to_string(unit.nSourceID) + ")");
    };
    // The four rows share one TranslationID, which ties the pair together. The use count goes to
    // the German row only; the source row has 0.
    dataRow("TMData_EN_US", unit.pszSource, 0);
    auxRow("TMAux_EN_US");
    dataRow("TMData_DE_CH", unit.pszTranslation, unit.nNoUsed);
    auxRow("TMAux_DE_CH");
}

void BrowseTest::AddIndexWord(const char* pszLang, const char* pszWord, const std::vector<LONG>& ids)
{
    std::string postings;
    // For "the" with units 1 and 2 this gives "1|3", TAB, "2|3", TAB. The 3 is the word count that
    // AddUnit writes for the units.
    for (LONG id : ids)
        postings += std::to_string(id) + "|3\t";
    std::string table = std::string("TMIndex_") + pszLang;
    // "TMIndex_EN-US" becomes "TMIndex_EN_US". Only the first hyphen is replaced, and the code
    // must have one, or the index would be npos.
    table[table.find('-')] = '_';
    Exec("INSERT INTO " + table + " (IndexWord, IndexWordNum, InRecords) VALUES (\"" + pszWord + "\", 1, \"" +
         postings + "\")");
}

LONG BrowseTest::Select(const char* pszSText, const char* pszTText, const char* pszConditions,
                        const char* pszSrcLang, const char* pszTranLang)
{
    tmtest::Bstr srcLang(pszSrcLang);
    tmtest::Bstr tranLang(pszTranLang);
    tmtest::Bstr sText(pszSText != NULL ? pszSText : "");
    tmtest::Bstr tText(pszTText != NULL ? pszTText : "");
    tmtest::Bstr conditions(pszConditions != NULL ? pszConditions : "");
    LONG retval = -1;
    EXPECT_EQ(m_tm->SelectTranslations(&srcLang, &tranLang, &sText, &tText, &conditions, &retval), S_OK);
    return retval;
}

std::vector<LONG> BrowseTest::Walk(LONG nFirstFlags)
{
    std::vector<LONG> ids;
    LONG nFlags = nFirstFlags;
    LONG nMove = 0;
    for (int guard = 0; guard < 100; ++guard) {
        LONG nTID = 0, nSCodePage = 0, nTCodePage = 0, nNoUsed = 0, retval = -1;
        BSTR source = NULL, translation = NULL, created = NULL, modified = NULL, sourceName = NULL;
        double dCreated = 0, dLastUsed = 0, dLastModified = 0;
        m_tm->GetSelectedTranslation(nFlags, nMove, &nTID, &nSCodePage, &source, &nTCodePage, &translation,
                                     &nNoUsed, &dCreated, &created, &dLastUsed, &dLastModified, &modified,
                                     &sourceName, &retval);
        // Freed before the result is tested, so the last, failing call leaks nothing;
        // SysFreeString accepts NULL.
        for (BSTR text : {source, translation, created, modified, sourceName})
            SysFreeString(text);
        if (retval != 1)
            break;
        ids.push_back(nTID);
        // Only the first call uses the caller's flags; repeating 0x1000 would return the first row
        // until the guard ends the loop.
        nFlags = 0;
        nMove = 1;
    }
    return ids;
}

std::string Record(int nIndent, int bIsDate, int bIsAnd, const char* pszField, const char* pszOperation,
                   const char* pszValue)
{
    return std::to_string(nIndent) + "\t" + std::to_string(bIsDate) + "\t" + std::to_string(bIsAnd) + "\t" +
           pszField + "\t" + pszOperation + "\t" + pszValue + "\t}@{";
}

} // namespace browsetest
