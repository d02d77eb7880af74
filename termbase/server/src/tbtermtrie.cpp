// Word paths of terms: the words are numbered once, the steps are keyed by
// the node and the word's number together.
#include "tbtermtrie.h"

CTermTrie::CTermTrie() : m_values(1) {}

CTermTrie::WordID CTermTrie::FindWord(std::u16string_view folded) const
{
    const auto found = m_words.find(folded);
    return found == m_words.end() ? kUnknownWord : found->second;
}

CTermTrie::WordID CTermTrie::AddWord(std::u16string_view folded)
{
    // Most words of a termbase come again and again: look before copying.
    if (const auto found = m_words.find(folded); found != m_words.end())
        return found->second;
    return m_words.emplace(std::u16string(folded), static_cast<WordID>(m_words.size())).first->second;
}

uint64_t CTermTrie::EdgeKey(Node node, WordID word, bool blankBefore)
{
    return (static_cast<uint64_t>(node) << 32) | (static_cast<uint64_t>(word) << 1) | (blankBefore ? 1u : 0u);
}

CTermTrie::Node CTermTrie::Step(Node node, WordID word, bool blankBefore) const
{
    if (word == kUnknownWord)
        return kNone;
    const auto found = m_edges.find(EdgeKey(node, word, blankBefore));
    return found == m_edges.end() ? kNone : found->second;
}

CTermTrie::Node CTermTrie::AddStep(Node node, WordID word, bool blankBefore)
{
    const auto [it, added] = m_edges.try_emplace(EdgeKey(node, word, blankBefore), static_cast<Node>(m_values.size()));
    if (added)
        m_values.emplace_back();
    return it->second;
}

void CTermTrie::AddValue(Node node, uint32_t value)
{
    m_values[node].push_back(value);
}
