// A text's distinct words with their counts: a hash table over the words,
// so a long text costs a lookup per word rather than a scan of the list.
#include "wordtree/tmwordentries.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t HashWord(const WCHAR* pWord, int nLength)
{
    uint32_t hash = 2166136261u; // FNV-1a over the units
    for (int i = 0; i < nLength; ++i) {
        hash ^= pWord[i];
        hash *= 16777619u;
    }
    return hash;
}

// A power of two with room to spare, so probes stay short.
size_t TableSizeFor(size_t nEntries)
{
    size_t size = 16;
    while (size < nEntries * 2)
        size *= 2;
    return size;
}

} // namespace

void CTMWordEntries::Clear(int nMaxEntries)
{
    m_chars.clear();
    m_entries.clear();
    const size_t size = TableSizeFor(static_cast<size_t>(std::max(nMaxEntries, 1)));
    m_slots.assign(size, 0);
    m_nMask = size - 1;
}

void CTMWordEntries::Add(const WCHAR* pWord, int nLength)
{
    if (m_slots.empty())
        Clear(1);
    const uint32_t hash = HashWord(pWord, nLength);
    size_t slot = hash & m_nMask;
    for (; m_slots[slot] != 0; slot = (slot + 1) & m_nMask) {
        Entry& entry = m_entries[m_slots[slot] - 1];
        if (entry.nHash == hash && entry.nLength == nLength &&
            std::memcmp(m_chars.data() + entry.nOffset, pWord, nLength * sizeof(WCHAR)) == 0) {
            ++entry.nOccurrences;
            return;
        }
    }

    const int nOffset = static_cast<int>(m_chars.size());
    m_chars.append(pWord, nLength);
    m_chars.push_back(u'\0');
    m_entries.push_back(Entry{nOffset, nLength, 1, hash});
    m_slots[slot] = static_cast<int>(m_entries.size());

    // More words than the text promised: keep the table half empty.
    if (m_entries.size() * 2 > m_slots.size()) {
        const size_t size = m_slots.size() * 2;
        m_slots.assign(size, 0);
        m_nMask = size - 1;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            size_t s = m_entries[i].nHash & m_nMask;
            while (m_slots[s] != 0)
                s = (s + 1) & m_nMask;
            m_slots[s] = static_cast<int>(i + 1);
        }
    }
}
