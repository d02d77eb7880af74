// Uses of units that SetUsed has counted but not yet written. While a client
// keeps the engine's in-memory state between searches (the option it sets
// for applying a memory to a whole document), a use is not a transaction of
// its own, synced to disk, but joins the others counted within a second;
// they are written together, before any call other than a look-up or
// another use, and when the memory closes.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "afx/datetime.h"
#include "win/types.h"

class CTMPendingUses {
public:
    struct Unit {
        LONG nTID = 0;
        long nUses = 0;
        COleDateTime lastUsed; // the time of its last use
    };
    struct Language {
        std::string code;
        std::vector<Unit> units; // ascending ids
    };

    void Add(const char* pszLang, LONG nTID, const COleDateTime& when);
    bool IsEmpty() const { return m_nUses == 0; }
    // The first use waited long enough, or enough have come together.
    bool IsDue() const;
    // The uses by language, each unit once; the store is empty afterwards.
    std::vector<Language> Take();

private:
    std::map<std::string, std::map<LONG, Unit>> m_languages;
    size_t m_nUses = 0;
    std::chrono::steady_clock::time_point m_first;
};
