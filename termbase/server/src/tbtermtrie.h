// The terms of an index as paths of words from a common root: each step is
// one word, case-folded, and whether blanks come before it. A walk along a
// text's words meets every term that starts at its first word, however many
// terms share a beginning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTermTrie {
public:
    using Node = uint32_t;
    using WordID = uint32_t;
    static constexpr Node kRoot = 0;
    static constexpr Node kNone = UINT32_MAX;
    static constexpr WordID kUnknownWord = UINT32_MAX;

    CTermTrie();

    // The number of a folded word, or kUnknownWord when no term has it.
    WordID FindWord(std::u16string_view folded) const;
    WordID AddWord(std::u16string_view folded);

    // The node one word on from node, or kNone. The first word of a term
    // is reached from the root with blankBefore false.
    Node Step(Node node, WordID word, bool blankBefore) const;
    Node AddStep(Node node, WordID word, bool blankBefore);

    // The values (entries of the index) of the terms that end at node.
    void AddValue(Node node, uint32_t value);
    const std::vector<uint32_t>& Values(Node node) const { return m_values[node]; }

private:
    struct WordHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view word) const { return std::hash<std::u16string_view>()(word); }
    };
    static uint64_t EdgeKey(Node node, WordID word, bool blankBefore);

    std::unordered_map<std::u16string, WordID, WordHash, std::equal_to<>> m_words;
    std::unordered_map<uint64_t, Node> m_edges;
    std::vector<std::vector<uint32_t>> m_values; // by node
};
