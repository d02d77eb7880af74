/*
 * Stores the rows in a vector, with a hash map from a key to its first row and, unless only keys
 * count, a set of key and text pairs for the duplicate check.
 */
#include "mif_table.h"

namespace {

std::string PairKey(const std::string& key, const std::string& text)
{
    std::string pair = key;
    // The zero byte keeps "ab" with "c" apart from "a" with "bc".
    pair.push_back('\0');
    pair += text;
    return pair;
}

} // namespace

CMifTable::Added CMifTable::Add(const std::string& key, const std::string& text, bool checkDuplicates)
{
    if (checkDuplicates) {
        const bool seen = m_keyOnly ? m_firstByKey.count(key) > 0 : m_pairs.count(PairKey(key, text)) > 0;
        if (seen)
            return Added::Duplicate;
    }
    if (m_rows.size() >= kRows) {
        if (m_fullReported)
            return Added::Full;
        m_fullReported = true;
        return Added::FullFirstTime;
    }
    m_rows.push_back({key, text});
    // emplace leaves an existing key alone, so the first row wins.
    m_firstByKey.emplace(key, m_rows.size() - 1);
    if (!m_keyOnly)
        m_pairs.insert(PairKey(key, text));
    return Added::Yes;
}

const std::string* CMifTable::Find(const std::string& key) const
{
    auto it = m_firstByKey.find(key);
    return it == m_firstByKey.end() ? nullptr : &m_rows[it->second].text;
}

void CMifTable::Clear()
{
    m_rows.clear();
    m_firstByKey.clear();
    m_pairs.clear();
    m_fullReported = false;
}
