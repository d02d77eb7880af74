// The word tree's hash index of its nodes: linear probing, kept at most half
// full, with deletion by shifting back so that no slot is ever a tombstone
// (a tree emptied by its write-out leaves an empty index behind).
#include "wordtree/tmwordtree.h"

#include <cstring>

namespace {

constexpr size_t FIRST_INDEX_SIZE = 64;

} // namespace

uint32_t CTMWordTree::HashOf(const char* pszWord)
{
    uint32_t hash = 2166136261u; // FNV-1a
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszWord); *p; ++p) {
        hash ^= *p;
        hash *= 16777619u;
    }
    return hash;
}

TMWordNode* CTMWordTree::FindWord(const char* pszWord, uint32_t nHash) const
{
    if (m_index.empty())
        return NULL;
    for (size_t slot = nHash & m_nIndexMask; m_index[slot] != NULL;
         slot = (slot + 1) & m_nIndexMask) {
        TMWordNode* pNode = m_index[slot];
        if (pNode->nHash == nHash && std::strcmp(pNode->pszWord, pszWord) == 0)
            return pNode;
    }
    return NULL;
}

void CTMWordTree::ReserveIndex(size_t nWords)
{
    if (!m_index.empty() && nWords * 2 <= m_index.size())
        return;
    std::vector<TMWordNode*> grown(m_index.empty() ? FIRST_INDEX_SIZE : m_index.size() * 2);
    const size_t nMask = grown.size() - 1;
    for (TMWordNode* pOld : m_index) {
        if (pOld == NULL)
            continue;
        size_t slot = pOld->nHash & nMask;
        while (grown[slot] != NULL)
            slot = (slot + 1) & nMask;
        grown[slot] = pOld;
    }
    m_index.swap(grown);
    m_nIndexMask = nMask;
}

void CTMWordTree::IndexNode(TMWordNode* pNode)
{
    size_t slot = pNode->nHash & m_nIndexMask;
    while (m_index[slot] != NULL)
        slot = (slot + 1) & m_nIndexMask;
    m_index[slot] = pNode;
}

void CTMWordTree::UnindexNode(TMWordNode* pNode)
{
    size_t hole = pNode->nHash & m_nIndexMask;
    while (m_index[hole] != pNode)
        hole = (hole + 1) & m_nIndexMask;
    // Move back every later node of the run whose home lies at or before the hole.
    for (size_t next = (hole + 1) & m_nIndexMask; m_index[next] != NULL;
         next = (next + 1) & m_nIndexMask) {
        const size_t home = m_index[next]->nHash & m_nIndexMask;
        const bool bHomeInGap =
            hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (bHomeInGap) {
            m_index[hole] = m_index[next];
            hole = next;
        }
    }
    m_index[hole] = NULL;
}
