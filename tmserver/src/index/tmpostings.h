// A word's postings as a fuzzy search reads them from the word index, and
// the postings of the words a search has read.
#pragma once

#include <vector>

#include "afx/cstring.h"
#include "win/types.h"

struct TMWordPosting {
    LONG nTransID;
    WORD nWordCount;
    WORD nOccurrences;
};

// One word's postings in the order of its index rows, each unit once.
using TMPostings = std::vector<TMWordPosting>;

// Which units a word's postings already named, by translation id.
class CTMSeenUnits {
public:
    // TRUE the first time the id is asked for since the last Clear.
    BOOL FirstTime(LONG nTransID);
    // Forgets the ids asked for (only those: the table stays as large as it grew).
    void Clear();

private:
    std::vector<BYTE> m_seen;
    std::vector<LONG> m_asked;
};

// Adds the postings of one InRecords text ("id|count" or "id|count,occ",
// each closed by a TAB): an id of 0 is skipped, so is a unit the word
// already named (its first posting wins); a posting without occurrences
// has 1.
void TMParsePostings(LPCSTR lpszText, TMPostings& postings, CTMSeenUnits& seen);
