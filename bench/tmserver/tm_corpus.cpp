/*
 * Builds a list of source and target text pairs and keeps it in a cache file. Corpus reads that
 * file first; if it holds too few pairs, they are gathered anew from .mo catalogues through
 * msgunfmt, shuffled, topped up with generated sentences and written back. The random seeds are
 * fixed, so equal catalogues give an equal list on later runs. Perturbed stands apart from this
 * path and turns a segment into a near copy with words from other sources.
 */
#include "tm_corpus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <unistd.h>

namespace tmbench {

namespace {

constexpr int kMinWords = 3;
constexpr int kMaxWords = 80;

// The text of a PO string line ("..." with C escapes); empty for others.
std::string Unquoted(const std::string& line, size_t from)
{
    std::string text;
    const size_t open = line.find('"', from);
    const size_t close = line.rfind('"');
    // A line with a single quote has open equal to close and counts as empty too.
    if (open == std::string::npos || close <= open)
        return text;
    for (size_t i = open + 1; i < close; ++i) {
        char c = line[i];
        // A backslash right before the closing quote has nothing to escape and is kept as it is.
        if (c == '\\' && i + 1 < close) {
            c = line[++i];
            // Line breaks and tabs become blanks so that the words on both sides stay apart; an
            // escaped quote or backslash yields the character itself.
            c = c == 'n' || c == 't' || c == 'r' ? ' ' : c;
        }
        text += c;
    }
    return text;
}

// Blanks collapsed and trimmed: the cache is one pair a line, TAB between.
std::string Collapsed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        // The test on an empty result drops leading blanks, the other all but the first of a run.
        // Tabs and line breaks count as blanks, so neither can reach the cache.
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Words that hold a letter once printf directives and {name} fields are gone.
int LetterWords(const std::string& text)
{
    int n = 0;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // The whole word is passed over, so "<b>Open" does not count either.
        if (word[0] == '%' || word[0] == '{' || word[0] == '$' || word[0] == '<')
            continue;
        if (std::any_of(word.begin(), word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            ++n;
    }
    return n;
}

// "Copy %s to %s" has four words but only two with letters, so it is dropped. A target equal to
// its source counts as untranslated.
bool Wanted(const TMPair& pair)
{
    const int nWords = WordCount(pair.source);
    return nWords >= kMinWords && nWords <= kMaxWords && LetterWords(pair.source) >= kMinWords &&
           LetterWords(pair.target) >= 1 && pair.source != pair.target;
}

// One catalogue through msgunfmt; plural entries and the header are left out.
void ReadCatalog(const std::filesystem::path& file, std::vector<TMPair>& pairs, std::set<std::string>& seen)
{
    const std::string command = "msgunfmt --no-wrap '" + file.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return;
    std::string output;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    pclose(pipe);

    std::istringstream lines(output);
    std::string line;
    // The string that continuation lines extend; while it is null they are dropped.
    std::string* pCurrent = nullptr;
    TMPair entry;
    bool plural = false;
    // Closes the entry gathered so far. The first msgid calls it with an empty entry, which is not
    // stored.
    const auto finish = [&] {
        entry.source = Collapsed(entry.source);
        entry.target = Collapsed(entry.target);
        // The insertion into seen comes last, so a rejected entry does not block a later, usable
        // one with the same source. Among usable ones the first wins, across all catalogues.
        if (!plural && !entry.source.empty() && Wanted(entry) && seen.insert(entry.source).second)
            pairs.push_back(entry);
        entry = TMPair();
        plural = false;
        pCurrent = nullptr;
    };
    while (std::getline(lines, line)) {
        if (line.rfind("msgid_plural", 0) == 0) {
            plural = true;
            pCurrent = nullptr;
        } else if (line.rfind("msgid ", 0) == 0) {
            finish();
            entry.source = Unquoted(line, 5);
            pCurrent = &entry.source;
        } else if (line.rfind("msgstr ", 0) == 0) {
            entry.target = Unquoted(line, 6);
            pCurrent = &entry.target;
        } else if (line.rfind("msgctxt", 0) == 0 || line.rfind("msgstr[", 0) == 0) {
            // A context precedes the msgid of its entry, while the entry before is still open;
            // without this its continuation lines would be added to that entry's target.
            pCurrent = nullptr;
        } else if (!line.empty() && line[0] == '"' && pCurrent != nullptr) {
            *pCurrent += Unquoted(line, 0);
        }
    }
    // No msgid follows the last entry, so it is closed here.
    finish();
}

// Made-up words drawn with Zipf frequencies: a few in most segments, most
// in few.
class ZipfVocabulary {
public:
    // Word i gets the weight 1 / (i + 1), stored as a running sum. nWords must be at least 1,
    // since Pick reads the last sum.
    ZipfVocabulary(int nWords, unsigned nSeed)
    {
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<int> length(2, 12);
        std::uniform_int_distribution<int> letter(0, 25);
        double sum = 0;
        for (int i = 0; i < nWords; ++i) {
            std::string word;
            for (int n = length(random); n > 0; --n)
                word += static_cast<char>('a' + letter(random));
            m_words.push_back(word);
            m_cumulative.push_back(sum += 1.0 / (i + 1));
        }
    }

    const std::string& Pick(std::mt19937& random) const
    {
        std::uniform_real_distribution<double> at(0, m_cumulative.back());
        const auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), at(random));
        // With three words the sums are 1, 1.5 and 1.83, so a draw of 1.2 picks the second. The
        // minimum keeps the index valid should the search run off the end.
        return m_words[std::min<size_t>(static_cast<size_t>(it - m_cumulative.begin()), m_words.size() - 1)];
    }

private:
    std::vector<std::string> m_words;
    std::vector<double> m_cumulative;
};

std::string Sentence(int nWords, const ZipfVocabulary& vocabulary, std::mt19937& random)
{
    std::string text;
    for (int i = 0; i < nWords; ++i) {
        std::string word = vocabulary.Pick(random);
        if (i == 0)
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        text += word;
        // Every ninth word takes a comma unless it is the last: 20 words have commas after the 9th
        // and 18th.
        text += i + 1 == nWords ? "." : (i % 9 == 8 ? ", " : " ");
    }
    return text;
}

} // namespace

int WordCount(const std::string& text)
{
    int n = 0;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
        ++n;
    return n;
}

std::vector<TMPair> CatalogPairs(const char* lpszFolder)
{
    std::vector<TMPair> pairs;
    std::set<std::string> seen;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(lpszFolder, ec)) {
        if (entry.path().extension() == ".mo")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting settles which duplicate wins and what order the
    // shuffle starts from.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        ReadCatalog(file, pairs, seen);
    return pairs;
}

std::vector<TMPair> GeneratedPairs(size_t nPairs, unsigned nSeed)
{
    const ZipfVocabulary english(40000, nSeed);
    const ZipfVocabulary german(50000, nSeed + 1);
    std::mt19937 random(nSeed + 2);
    // Segment lengths as in documentation: mostly short, a long tail.
    std::gamma_distribution<double> length(2.0, 7.0);
    std::vector<TMPair> pairs;
    pairs.reserve(nPairs);
    while (pairs.size() < nPairs) {
        // The gamma distribution has a mean of 14 words; the cast drops the fraction.
        const int nWords = static_cast<int>(std::clamp(length(random), 3.0, 40.0));
        TMPair pair;
        pair.source = Sentence(nWords, english, random);
        // Targets run an eighth longer: 16 source words give 18, fewer than 8 give the same
        // number.
        pair.target = Sentence(nWords + nWords / 8, german, random);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::vector<TMPair> Corpus(size_t nPairs, const char* lpszCacheFile, size_t* pnFromCatalogs)
{
    std::vector<TMPair> pairs;
    size_t nFromCatalogs = 0;
    std::ifstream cached(lpszCacheFile);
    std::string line;
    // The first line of the cache holds the number of catalogue pairs, the rest one pair each.
    if (cached && std::getline(cached, line))
        nFromCatalogs = std::stoul(line);
    while (cached && std::getline(cached, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            pairs.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    if (pairs.size() < nPairs) {
        // A cache that is too short is discarded whole, not extended.
        pairs = CatalogPairs("/usr/share/locale/de/LC_MESSAGES");
        std::shuffle(pairs.begin(), pairs.end(), std::mt19937(11));
        nFromCatalogs = pairs.size();
        if (pairs.size() < nPairs) {
            std::vector<TMPair> generated = GeneratedPairs(nPairs - pairs.size(), 5);
            pairs.insert(pairs.end(), generated.begin(), generated.end());
        }
        // Written aside and renamed: a run beside this one reads the whole
        // cache or none of it.
        const std::string written = std::string(lpszCacheFile) + "." + std::to_string(getpid());
        {
            // The stream closes at the end of this block, so all is flushed before the rename.
            std::ofstream out(written, std::ios::trunc);
            out << nFromCatalogs << '\n';
            for (const TMPair& pair : pairs)
                out << pair.source << '\t' << pair.target << '\n';
        }
        std::rename(written.c_str(), lpszCacheFile);
    }
    pairs.resize(nPairs);
    // Catalogue pairs stand first, so cutting the list to nPairs drops generated ones before them.
    if (pnFromCatalogs != nullptr)
        *pnFromCatalogs = std::min(nFromCatalogs, nPairs);
    return pairs;
}

std::string Perturbed(const std::string& segment, const std::vector<TMPair>& corpus, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    std::vector<std::string> words;
    std::istringstream in(segment);
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.empty())
        return segment;
    // 24 words get three changes, 15 get one. A position may be drawn twice, so fewer words may
    // differ.
    const size_t nChanges = std::max<size_t>(1, words.size() / 8);
    // The corpus must not be empty, and its sources must each hold a word, or the ranges here and
    // below would wrap.
    std::uniform_int_distribution<size_t> anyPair(0, corpus.size() - 1);
    for (size_t n = 0; n < nChanges; ++n) {
        std::vector<std::string> donor;
        std::istringstream other(corpus[anyPair(random)].source);
        for (std::string word; other >> word;)
            donor.push_back(word);
        std::uniform_int_distribution<size_t> at(0, words.size() - 1);
        words[at(random)] = donor[std::uniform_int_distribution<size_t>(0, donor.size() - 1)(random)];
    }
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace tmbench
