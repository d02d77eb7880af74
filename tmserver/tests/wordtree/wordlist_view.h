// What a word list gives, gathered for comparison: its words in UTF-8 with
// their counts, its word count and IndexString.
#pragma once

#include "wordtree/tmwordlist.h"

#include "textcore/zefconv.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace wordtree_test {

// Flattens a CTMWordList into plain values, so that two tokenising results can be compared with ==
// and read in a failure message. OutcomeOf asks the list for its words, counts and texts in UTF-8,
// and the stream operator prints what it gathered. The other Words overload brings UTF-16 pairs
// into the same form through Utf8.
constexpr LCID kEnglish = 0x0409;
constexpr LCID kGerman = 0x0407;
constexpr LCID kGreek = 0x0408;
constexpr LCID kRussian = 0x0419;
constexpr LCID kJapanese = 0x0411;
constexpr LCID kChinese = 0x0804;
constexpr LCID kThai = 0x041E;
constexpr LCID kHindi = 0x0439;

inline std::string Utf8(const std::u16string& text)
{
    if (text.empty())
        return {};
    // A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair takes four for its two
    // units. A lone é gets three bytes of room and uses two; resize cuts the rest.
    std::string bytes(text.size() * 3, '\0');
    const int n = zefWideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         bytes.data(), static_cast<int>(bytes.size()), NULL, NULL);
    bytes.resize(n);
    return bytes;
}

typedef std::vector<std::pair<std::string, int>> WordCounts;

inline WordCounts Words(const std::vector<std::pair<std::u16string, int>>& words)
{
    WordCounts out;
    for (const auto& [word, count] : words)
        out.emplace_back(Utf8(word), count);
    return out;
}

inline WordCounts Words(CTMWordList& list)
{
    WordCounts out;
    for (int i = 0; i < list.GetWordListSize(); ++i)
        out.emplace_back(list.GetWord(i, CP_UTF8), list.GetOccurrences(i));
    return out;
}

// Everything a text's tokenising decides, for comparing two lists.
struct Outcome {
    WordCounts words;
    int nWordCount;
    std::string indexString; // "(none)" when there is none
    std::string plainText;
    std::string rawText;

    bool operator==(const Outcome&) const = default;
};

inline Outcome OutcomeOf(CTMWordList& list)
{
    // An absent index string may not be turned into a std::string from null, and "(none)" also
    // keeps it apart from an empty one.
    const char* indexString = list.GetIndexString(CP_UTF8);
    return Outcome{Words(list), list.WordCount(), indexString ? indexString : "(none)",
                   list.GetPlainTextA(0, CP_UTF8), list.GetRawTextA(CP_UTF8)};
}

// rawText counts in operator== but is not printed, so two outcomes that print alike can still
// differ.
inline std::ostream& operator<<(std::ostream& os, const Outcome& outcome)
{
    os << "{count " << outcome.nWordCount << ", index '" << outcome.indexString << "', plain '"
       << outcome.plainText << "', words";
    for (const auto& [word, count] : outcome.words)
        os << " " << word << ":" << count;
    return os << "}";
}

} // namespace wordtree_test
