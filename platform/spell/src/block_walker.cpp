/*
 * Walks a text word by word and stops at each misspelt or repeated word, holding the stop in
 * m_current until the caller answers. Ignore or Change must follow each Next that returns true,
 * because they move m_pos past the problem; another Next would report it again. Edits go straight
 * into the text and the walk resumes behind them, so a replacement is not checked itself.
 */
#include "block_walker.h"

#include "engine.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace spell {

namespace {

// The character at i and the index after it.
UChar32 CharAt(const std::string& text, size_t i, size_t& next)
{
    int32_t at = (int32_t)i;
    UChar32 c = 0;
    U8_NEXT(text.data(), at, (int32_t)text.size(), c);
    next = (size_t)at;
    return c;
}

bool IsWordChar(UChar32 c)
{
    // U8_NEXT yields a negative value for ill-formed bytes, which therefore separate words.
    return c >= 0 && (u_isalnum(c) || u_hasBinaryProperty(c, UCHAR_DIACRITIC));
}

} // namespace

bool BlockWalker::NextWord(size_t& offset, size_t& length) const
{
    size_t i = m_pos, next = 0;
    while (i < m_text.size() && !IsWordChar(CharAt(m_text, i, next)))
        i = next;
    if (i >= m_text.size())
        return false;
    offset = i;
    while (i < m_text.size()) {
        if (IsWordChar(CharAt(m_text, i, next))) {
            i = next;
            continue;
        }
        // An apostrophe between letters belongs to the word ("don't").
        size_t after = 0;
        if (m_text[i] == '\'' && next < m_text.size() && IsWordChar(CharAt(m_text, next, after))) {
            i = next;
            continue;
        }
        break;
    }
    length = i - offset;
    return true;
}

bool BlockWalker::Next(BlockProblem& problem)
{
    size_t offset = 0, length = 0;
    while (NextWord(offset, length)) {
        const std::string word = m_text.substr(offset, length);
        // The comparison is byte for byte, so "The the" is not a doubled word.
        m_current = BlockProblem{offset, length, !m_previous.empty() && word == m_previous, word};
        if (m_current.doubled || !m_engine.IsCorrect(word)) {
            problem = m_current;
            return true;
        }
        m_previous = word;
        m_pos = offset + length;
    }
    m_pos = m_text.size();
    return false;
}

void BlockWalker::Ignore()
{
    m_previous = m_current.word;
    m_pos = m_current.offset + m_current.length;
}

void BlockWalker::Change(const std::string& replacement)
{
    size_t offset = m_current.offset, length = m_current.length;
    // In "the the cat" the second word at offset 4, length 3 becomes offset 3, length 4, which
    // leaves "the cat".
    if (replacement.empty() && offset > 0 && m_text[offset - 1] == ' ') {
        offset--;
        length++;
    }
    m_text.replace(offset, length, replacement);
    // After a deletion the word before it stays the one to compare with, so in "the the the" the
    // third is reported too.
    if (!replacement.empty())
        m_previous = replacement;
    m_pos = offset + replacement.size();
}

} // namespace spell
