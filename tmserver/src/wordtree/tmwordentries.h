// One list of a text's distinct words, in order of first appearance, each
// with the number of times it occurred. The words and the lookup table live
// in storage that the next text reuses, so cutting text after text does not
// allocate once the list has seen a text of that size.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <string>
#include <vector>

class CTMWordEntries {
public:
    // Empties the list and makes room for up to nMaxEntries distinct words.
    void Clear(int nMaxEntries);
    // Counts the word once more when the list holds it (exact comparison),
    // else appends it with the count 1.
    void Add(const WCHAR* pWord, int nLength);

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    BOOL IsEmpty() const { return m_entries.empty(); }
    // Zero-terminated; valid until the list changes.
    const WCHAR* GetWord(int nIndex) const { return m_chars.data() + m_entries[nIndex].nOffset; }
    int GetLength(int nIndex) const { return m_entries[nIndex].nLength; }
    int GetOccurrences(int nIndex) const { return m_entries[nIndex].nOccurrences; }

private:
    struct Entry {
        int nOffset;
        int nLength;
        int nOccurrences;
        uint32_t nHash;
    };

    std::u16string m_chars; // every word followed by a terminator
    std::vector<Entry> m_entries;
    std::vector<int> m_slots; // open addressing: entry index + 1, 0 = free
    size_t m_nMask = 0;
};
