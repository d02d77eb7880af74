// A text with the differences of spelling that do not make another word
// taken out, so that a term typed one way is found written the other:
// apostrophes (U+2019 as word processors type it, U+2018, U+02BC ...) read
// as U+0027, hyphens (U+2010, U+2011 ...) as U+002D, soft hyphens are
// dropped and the text is composed (NFC). Dashes and the minus sign stay
// what they are: they are punctuation of their own, not a word's hyphen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct UNormalizer2;

class CPlainSpelling {
public:
    explicit CPlainSpelling(std::u16string_view text);

    std::u16string_view Text() const { return m_text; }
    // Where the stretch [start, end) of Text() lies in the original text.
    int OriginalStart(int start) const;
    int OriginalEnd(int end) const;

private:
    void AppendSegment(const UNormalizer2* nfc, std::u16string_view text, int start, int end);
    void Append(char16_t unit, int from, int to);

    std::u16string m_text;
    // By unit of m_text, the stretch of the original it stands for. Empty
    // when the text needed no change: the offsets are the same.
    std::vector<int> m_from;
    std::vector<int> m_to;
};
