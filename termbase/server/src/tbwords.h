// The words of a text as ICU's word rules cut it: every segment between two
// word boundaries that is not white space, with its offsets in UTF-16 units.
#pragma once

#include <string_view>
#include <vector>

struct UBreakIterator;

struct TextToken {
    int start;
    int end;
};

class CWordSplitter {
public:
    CWordSplitter();
    ~CWordSplitter();
    CWordSplitter(const CWordSplitter&) = delete;
    CWordSplitter& operator=(const CWordSplitter&) = delete;

    // Empty when ICU has no word rules here (never expected).
    std::vector<TextToken> Split(std::u16string_view text);

private:
    UBreakIterator* m_pWords;
};
