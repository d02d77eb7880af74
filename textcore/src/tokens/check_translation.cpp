// CheckTranslation: how plausible a translation is beside its source, from
// the words they share, their lengths and word counts (corrected by the
// usual expansion of each language), and their punctuation and digit counts.
#include "textcore/delimsets.h"
#include "textcore/segcompare.h"
#include "textcore/segtok.h"
#include "win/crtlocale.h"

#include <cstdlib>
#include <vector>

namespace {

// One row of the table: the names that select it and two relative factors. Only quotients of two
// rows are used, so a factor means something solely beside the other rows. The names end at the
// first NULL, so a row holds at most nine; the longest row here has exactly nine.
struct Expansion {
    const char* names[10]; // ends with NULL
    double dWords;
    double dChars;
};

// Names are the run-time library's language names and abbreviations, plus a
// few of the editor's codes. The closing row stands for every other name.
const Expansion kExpansionTable[] = {
    {{"chinese"}, 1.0, 1.0},
    {{"chinese-simplified", "chs"}, 1.0, 1.0},
    {{"chinese-traditional", "cht"}, 1.0, 1.0},
    {{"csy", "czech"}, 1.0, 1.0},
    {{"dan", "danish"}, 1.0, 1.0},
    {{"belgian", "dutch-belgian", "nlb"}, 1.0, 1.0},
    {{"dutch", "nld"}, 1.0, 1.0},
    {{"australian", "ena", "english-aus"}, 1.0, 1.0},
    {{"canadian", "enc", "english-can"}, 1.0, 1.0},
    {{"english", "EN"}, 1.0, 1.0},
    {{"english-nz", "enz"}, 1.0, 1.0},
    {{"eng", "english-uk", "uk"}, 1.0, 1.0},
    {{"american", "american english", "american-english", "english-american", "english-us",
      "english-usa", "enu", "us", "usa"},
     1.0, 1.0},
    {{"fin", "finnish"}, 1.0, 1.0},
    {{"frb", "french-belgian"}, 1.13, 1.16},
    {{"FR-CA", "frc", "french-canadian"}, 1.13, 1.16},
    {{"FR", "fra", "french"}, 1.13, 1.16},
    {{"french-swiss", "frs"}, 1.13, 1.16},
    {{"dea", "german-austrian"}, 0.97, 1.2},
    {{"deu", "german"}, 0.97, 1.2},
    {{"des", "german-swiss", "swiss"}, 0.97, 1.2},
    {{"ell", "greek"}, 1.0, 1.0},
    {{"hun", "hungarian"}, 1.0, 1.0},
    {{"icelandic", "isl"}, 1.0, 1.0},
    {{"ita", "italian"}, 1.0, 1.0},
    {{"italian-swiss", "its"}, 1.0, 1.0},
    {{"japanese", "jpn"}, 1.0, 1.0},
    {{"kor", "korean"}, 1.0, 1.0},
    {{"nor", "norwegian-bokmal"}, 1.0, 1.0},
    {{"norwegian"}, 1.0, 1.0},
    {{"non", "norwegian-nynorsk"}, 1.0, 1.0},
    {{"plk", "polish"}, 1.0, 1.0},
    {{"portuguese-brazilian", "ptb"}, 1.01, 1.04},
    {{"portuguese", "ptg"}, 1.01, 1.04},
    {{"rus", "russian"}, 1.0, 1.0},
    {{"sky", "slovak"}, 1.0, 1.0},
    {{"esp", "spanish"}, 1.0, 1.0},
    {{"esm", "spanish-mexican"}, 1.0, 1.0},
    {{"esn", "spanish-modern"}, 1.0, 1.0},
    {{"sve", "swedish"}, 1.0, 1.0},
    {{"trk", "turkish"}, 1.0, 1.0},
    {{NULL}, 1.0, 1.0},
};
// The closing row is counted too. It must stay last, because FindExpansion stops at the first row
// without names.
static_assert(sizeof(kExpansionTable) / sizeof(kExpansionTable[0]) == 42, "41 rows and the closing row");

// The first row with a matching name wins, so a name repeated further down would never be reached.
// A NULL language matches nothing and gets the closing row's neutral 1.0 factors.
const Expansion& FindExpansion(const char* language)
{
    const Expansion* row = kExpansionTable;
    for (; row->names[0] != NULL; ++row) {
        for (const char* const* name = row->names; *name != NULL; ++name)
            if (language != NULL && stricmp8(*name, language) == 0)
                return *row;
    }
    return *row;
}

// The token without any punctuation character.
CUString WithoutPunctuation(const CUString& token)
{
    CUString out;
    const WCHAR* p = token;
    // The result can't be longer than the token, so the token's length is room enough. A token of
    // punctuation alone comes out empty.
    WCHAR* dst = out.GetBuffer(token.GetLength());
    int n = 0;
    for (int i = 0; i < token.GetLength(); ++i) {
        bool punct = false;
        for (const WCHAR* q = g_szPunct; *q != 0; ++q)
            punct = punct || *q == p[i];
        if (!punct)
            dst[n++] = p[i];
    }
    out.ReleaseBuffer(n);
    return out;
}

// Adds the counter when both texts have the same count above 1, and takes
// off their difference.
void ApplyCounter(double& score, long source, long target)
{
    // With 3 and 3 the score gains 3, with 1 and 1 it stays, with 4 and 1 it loses 3.
    if (source > 1 && source == target)
        score += source;
    const long difference = std::labs(source - target);
    if (difference > 0)
        score -= difference;
}

} // namespace

double CheckTranslation(CList<CSegment, CSegment&>& source, const char* sourceLanguage,
                        CList<CSegment, CSegment&>& target, const char* targetLanguage)
{
    double score = 100.0;
    // Code page 0: never the single-character rule.
    CSegTok src(&source, g_szSeps, g_szPunct, 0, CString(), NULL);
    // Both constructors read their stream to the end, so the token, punctuation and digit counts
    // are final here. Each covers one segment: the run of items sharing the first item's segment
    // number.
    CSegTok trg(&target, g_szSeps, g_szPunct, 0, CString(), NULL);

    const Expansion& srcRow = FindExpansion(sourceLanguage);
    const Expansion& trgRow = FindExpansion(targetLanguage);
    // From English to German this expects 0.97 times the words and 1.2 times the characters.
    const double expectedWords = trgRow.dWords / srcRow.dWords;
    const double expectedChars = trgRow.dChars / srcRow.dChars;

    long targetLength = 0;
    std::vector<CUString> targetWords;
    for (; !trg.IsEOF(); trg.Next()) {
        // Lengths are taken before punctuation is removed; only the word comparison uses the
        // stripped text.
        targetLength += trg.m_strToken.GetLength();
        targetWords.push_back(WithoutPunctuation(trg.m_strToken));
    }
    long sourceLength = 0;
    long common = 0;
    for (; !src.IsEOF(); src.Next()) {
        sourceLength += src.m_strToken.GetLength();
        const CUString word = WithoutPunctuation(src.m_strToken);
        for (const CUString& other : targetWords) {
            // The break counts a source word once at most, however often the target repeats it.
            if (other.GetLength() == word.GetLength() && other == word) {
                common++;
                break;
            }
        }
    }
    // Added before the scaling, so the shared words shrink with the score when the lengths
    // disagree.
    score += common;

    // Without tokens on either side the quotients would be 0/0, so both factors are skipped.
    if (src.m_nTokens > 0 || trg.m_nTokens > 0) {
        // A source without tokens makes both quotients infinite: both
        // factors become 0.
        double x = (static_cast<double>(targetLength) / sourceLength) / expectedChars;
        // Too long and too short cost the same. From 100 English characters, 150 German ones give
        // 1.5 / 1.2 = 1.25 and so 0.8, as do 96 with 0.96 / 1.2.
        if (x > 1.0)
            x = 1.0 / x;
        score *= x;
        double y = (static_cast<double>(trg.m_nTokens) / src.m_nTokens) / expectedWords;
        if (y > 1.0)
            y = 1.0 / y;
        score *= y;
    }

    // Applied after the scaling, so a differing mark or digit costs a whole point whatever the two
    // factors were.
    ApplyCounter(score, src.m_nPunctuation, trg.m_nPunctuation);
    ApplyCounter(score, src.m_nDigits, trg.m_nDigits);

    // The bonuses can lift the score past 100: 12 shared words and equal lengths give 112, which
    // is cut to 100.
    if (score < 0.0)
        score = 0.0;
    if (score > 100.0)
        score = 100.0;
    return score;
}
