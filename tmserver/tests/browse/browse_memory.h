// A small memory for the browse tests: two languages with their tables,
// units written row by row as the layout has them, and a word index made
// by hand, so each test knows exactly which unit holds which words.
#pragma once

#include <string>
#include <vector>

#include "../memory/memory_fixture.h"

namespace browsetest {

struct Unit {
    LONG nTID;
    const char* pszSource;      // EN-US
    const char* pszTranslation; // DE-CH
    LONG nNoUsed;
    double dCreated;
    LONG nSourceID;
};

// "a.doc" is source 1; source 99 and project 42 have no name rows.
extern const Unit kUnits[];
extern const size_t kUnitCount;

class BrowseTest : public tmtest::MemoryTest {
protected:
    void SetUp() override;

    void Exec(const std::string& sql);
    void AddLanguage(const char* pszLang, const char* pszDescription, bool bIndexed);
    void AddUnit(const Unit& unit);
    // One index row of a word: "id|3" for each unit.
    void AddIndexWord(const char* pszLang, const char* pszWord, const std::vector<LONG>& ids);

    LONG Select(const char* pszSText, const char* pszTText, const char* pszConditions,
                const char* pszSrcLang = "EN-US", const char* pszTranLang = "DE-CH");
    // The TranslationIDs of the whole walk, from the first row on.
    std::vector<LONG> Walk(LONG nFirstFlags = 0x1000);

    std::string m_path;
};

// A condition record as clients write it.
std::string Record(int nIndent, int bIsDate, int bIsAnd, const char* pszField, const char* pszOperation,
                   const char* pszValue);

} // namespace browsetest
