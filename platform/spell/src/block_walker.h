// The problems of a block of text, one after another: misspelt words and
// words that repeat the word before them. The user's answer to each
// problem (change or ignore) moves the walk on.
#pragma once

#include <string>

namespace spell {

class Engine;

struct BlockProblem {
    size_t offset = 0; // bytes into the text
    size_t length = 0;
    bool doubled = false;
    std::string word;
};

class BlockWalker {
public:
    // text is UTF-8.
    BlockWalker(std::string text, Engine& engine) : m_text(std::move(text)), m_engine(engine) {}

    // The next problem from where the walk stands; false at the end.
    bool Next(BlockProblem& problem);
    // Leaves the current problem's word as it is.
    void Ignore();
    // Replaces the current problem's word. An empty replacement deletes the
    // word together with the space before it.
    void Change(const std::string& replacement);

    const std::string& Text() const { return m_text; }

private:
    // The word starting at or after m_pos: its offset and length; false
    // when none is left.
    bool NextWord(size_t& offset, size_t& length) const;

    std::string m_text;
    Engine& m_engine;
    size_t m_pos = 0;
    std::string m_previous;
    BlockProblem m_current;
};

} // namespace spell
