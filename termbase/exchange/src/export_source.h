// What an export reads of the termbase, read once per run in a few queries
// rather than several per concept: the fields with their pick lists, the
// users' names and, per exported language, every term and field value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "afx/datetime.h"

class CDaoDatabase;

struct ExportField {
    long id, type, length, allowMultiple;
    std::string name; // UTF-8
    std::vector<std::pair<long, std::string>> values; // ValueID, stored text
};

struct ExportValue {
    long fieldID;
    std::string text; // the stored text (a pick-list value's text, not its id)
};

// One entry of a concept in a language. A concept without a term there
// has one entry with LangIndex -1 and an empty term.
struct ExportEntry {
    long langIndex = -1;
    std::string term; // stored UTF-8
    COleDateTime created, modified;
    long userCreated = 0, userModified = 0;
    std::vector<ExportValue> pickValues, textValues;
};

class CExportSource {
public:
    explicit CExportSource(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

    // Database errors pass on as the engine's exceptions.
    void LoadFields();
    void LoadUsers();
    void LoadLanguage(long lcid);

    const std::vector<ExportField>& Fields() const { return m_Fields; }
    const ExportField* FindField(long fieldID) const;
    // Empty when there is no user or no name.
    std::string UserName(long userID) const;
    // The entries of a concept in a loaded language, in ascending LangIndex.
    std::vector<ExportEntry> Entries(long lcid, long conceptID) const;

private:
    struct TermRow {
        long langIndex;
        std::string term;
        COleDateTime created, modified;
        long userCreated, userModified;
    };
    struct Language {
        std::unordered_map<long, std::vector<TermRow>> terms;
        std::unordered_map<uint64_t, std::vector<ExportValue>> pickValues, textValues;
    };
    static uint64_t Key(long conceptID, long langIndex)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(conceptID)) << 32 | static_cast<uint32_t>(langIndex);
    }

    CDaoDatabase* m_pDatabase;
    std::vector<ExportField> m_Fields;
    std::map<long, size_t> m_FieldIndex;
    std::map<long, std::string> m_Users;
    std::map<long, Language> m_Languages;
};
