// CConcordanceEngine: tokenizing, scoring by runs of search words, and the
// ranked hit lists.
#include "concordanceengine.h"

#include <algorithm>
#include <cmath>

#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "textcore/delimsets.h"
#include "textcore/segflags.h"
#include "textcore/segment.h"
#include "textcore/textclean.h"
#include "textcore/undoseglist.h"
#include "textcore/wordcount.h"
#include "win/nls.h"

namespace {

// Scoring without the memory's word-count window: a long unit holding the
// phrase is as good a candidate as a short one.
constexpr long kNoWordWindow = 0x4;
// The tag items around a matched word; the pane draws what lies between
// them in the first tag level's colour.
constexpr DWORD kHighlightOpen = SEG_NUMBERED;
constexpr DWORD kHighlightClose = SEG_NUMBERED | SEG_CLOSING;
constexpr LONG kHighlightTag = 1;

bool IsDelimiter(WCHAR ch)
{
    for (const WCHAR* p = g_szDelim; *p != 0; ++p)
        if (*p == ch)
            return true;
    return false;
}

// The hit number is stored as the segment number, so all items of one hit share it;
// FirstItemOfHit, RenumberFrom and RemoveHit find them by it. Items without SEG_TEXT get the
// highlight's tag number instead of 0.
CSegment HitItem(DWORD flags, long nHit, const CUString& text = CUString())
{
    CSegment item;
    item.m_nPara = 1;
    item.m_dwFlags = flags;
    item.m_nTagId = (flags & SEG_TEXT) ? 0 : kHighlightTag;
    item.m_nSegNum = nHit;
    item.m_strText = text;
    return item;
}

// The unit's text as the panes show it: without inline tags, entities read.
CUString PlainText(const CUString& stored)
{
    CUString text = stored;
    CUString plain = RemoveTags(text);
    return ConvSpecialChars(plain, 0, 1);
}

POSITION FirstItemOfHit(CUndoSegList& list, long nHit)
{
    for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos))
        if (list.GetAt(pos).m_nSegNum == nHit)
            return pos;
    return NULL;
}

// Hits nHit and after move up by one, making room for a new hit nHit.
void RenumberFrom(CUndoSegList& list, long nHit)
{
    // Relies on the list being in ascending hit order, so everything from the first item of nHit
    // to the end moves up. With hits 1, 2, 3 and nHit 2, the result is 1, 3, 4.
    for (POSITION pos = FirstItemOfHit(list, nHit); pos != NULL;)
        list.WriteGetNext(pos).m_nSegNum++;
}

// Removes hit nHit's items; returns the item that followed them.
POSITION RemoveHit(CUndoSegList& list, long nHit)
{
    POSITION pos = FirstItemOfHit(list, nHit);
    while (pos != NULL && list.GetAt(pos).m_nSegNum == nHit) {
        // The following position is fetched before the removal, as pos can't be used to step on
        // afterwards.
        POSITION next = pos;
        list.GetNext(next);
        list.RemoveAt(pos);
        pos = next;
    }
    return pos;
}

// Clears an option bit again on every way out of the search's first call.
template <class Memory>
class COptionScope {
public:
    COptionScope(Memory& memory, long bit) : m_memory(memory), m_bit(bit)
    {
        m_memory.SetOptions(m_memory.GetOptions() | m_bit);
    }
    ~COptionScope()
    {
        // The destructor may run while another exception is unwinding, and letting one out of it
        // would end the program, so a failing memory call is swallowed and its exception object
        // freed.
        try {
            m_memory.SetOptions(m_memory.GetOptions() & ~m_bit);
        } catch (CException* e) {
            e->Delete();
        }
    }
    COptionScope(const COptionScope&) = delete;
    COptionScope& operator=(const COptionScope&) = delete;

private:
    Memory& m_memory;
    long m_bit;
};

} // namespace

CConcordanceEngine::CConcordanceEngine(IK63TMObj* pTMObj, IK63TMOObj* pTMOObj, int bUseODBC)
    : m_pTMObj(pTMObj), m_pTMOObj(pTMOObj), m_bUseODBC(bUseODBC)
{
}

// Splits text into lower-case words without outer punctuation, so that search text and candidates
// compare equal regardless of case. With bRecordOffsets it also fills m_wordStart and
// m_wordLength, parallel to words, which AddHighlightedHit needs to cut the candidate. Empty or
// unclassified text gives 0 words.
int CConcordanceEngine::Tokenize(const CUString& text, std::vector<CUString>& words, const CString& language,
                                 long codePage, int bRecordOffsets)
{
    words.clear();
    if (bRecordOffsets) {
        m_wordStart.clear();
        m_wordLength.clear();
    }
    WORD* types = NULL;
    const int nTypes = GetCharacterTypeInfo(text, &types, language, codePage);
    if (nTypes == 0) {
        delete[] types;
        return 0;
    }
    const WCHAR* p = text;
    // Bounded by both the type array and the text, so neither is read past its end.
    const int nLength = std::min(nTypes - 1, text.GetLength());

    CUString current;
    int start = -1;
    auto store = [&](const CUString& raw, int at, bool single) {
        CUString word = raw;
        int offset = at;
        if (!single) {
            StripUnwantedChars(word, 0);
            word.MakeLower();
            // Punctuation stripped from the front moves the word's start.
            CUString lowered = raw;
            lowered.MakeLower();
            if (!word.IsEmpty()) {
                // If stripping turns "(red" into "red", the first "r" is found at 1 and the start
                // moves from 0 to 1. Both sides are lower case here, otherwise a capital would not
                // be found.
                const int inside = lowered.Find(word[0]);
                if (inside > 0)
                    offset += inside;
            }
        }
        // Punctuation alone is no word: it would match any other.
        if (word.IsEmpty())
            return;
        // Word, start and length are added together or not at all; the three vectors must keep the
        // same indexes.
        words.push_back(word);
        if (bRecordOffsets) {
            m_wordStart.push_back(offset);
            m_wordLength.push_back(word.GetLength());
        }
    };
    auto endWord = [&]() {
        if (!current.IsEmpty())
            store(current, start, false);
        current = CUString();
        start = -1;
    };

    // True at the start, so that leading delimiters end no word; the same flag makes a row of
    // delimiters count as one.
    bool afterDelimiter = true;
    bool afterIdeograph = false;
    for (int i = 0; i < nLength; ++i) {
        const WORD type = types[i];
        // The second half of a surrogate pair goes where its first half went.
        if ((type & C3_LOWSURROGATE) && i > 0 && (types[i - 1] & C3_HIGHSURROGATE)) {
            // A single-character word was stored with its first half only, so the second half is
            // added to the stored word and its length becomes 2. Otherwise it joins the word being
            // collected; if there is none, it is dropped.
            if (afterIdeograph && !words.empty()) {
                words.back() += p[i];
                if (bRecordOffsets)
                    m_wordLength.back()++;
            } else if (!current.IsEmpty()) {
                current += p[i];
            }
            continue;
        }
        // Such a character is a word by itself: it first ends the word being collected, then goes
        // in directly, without stripping or lower-casing.
        if (IsSingleCharacterWord(p + i, p, types)) {
            endWord();
            words.push_back(CUString(p + i, 1));
            if (bRecordOffsets) {
                m_wordStart.push_back(i);
                m_wordLength.push_back(1);
            }
            afterDelimiter = false;
            // Tells the delimiter branch that nothing is being collected, and the surrogate branch
            // that the second half belongs to the last stored word.
            afterIdeograph = true;
        } else if (type & C3_ALPHA) {
            // Tested before the delimiters, so a letter stays in its word even if the delimiter
            // set contains it.
            afterDelimiter = afterIdeograph = false;
            if (current.IsEmpty())
                start = i;
            current += p[i];
        } else if (IsDelimiter(p[i])) {
            if (!afterDelimiter && !afterIdeograph) {
                endWord();
                afterDelimiter = true;
            }
        } else {
            // Digits and other signs that aren't delimiters are collected too; whether any of them
            // remain is decided by the stripping in store.
            afterDelimiter = afterIdeograph = false;
            if (current.IsEmpty())
                start = i;
            current += p[i];
        }
    }
    // The last word usually has no delimiter after it and would be lost without this call.
    endWord();
    delete[] types;
    return static_cast<int>(words.size());
}

void CConcordanceEngine::SetSearchText(const CUString& text, const CString& language, long codePage)
{
    std::vector<CUString> words;
    // Called without offsets, so that m_wordStart and m_wordLength go on describing a candidate
    // and never the search text.
    Tokenize(text, words, language, codePage, FALSE);
    m_words = std::move(words);
}

// Compares the candidate with m_words, so SetSearchText has to come first. It leaves the indexes
// of matched words in m_matched and their places in the offset vectors; AddHighlightedHit must
// therefore be called with the same text before the next candidate is scored.
int CConcordanceEngine::ScoreCandidate(const CUString& candidate, const CString& language, long codePage,
                                       double dMinMatch, double& dScore)
{
    dScore = 0.0;
    m_matched.clear();
    std::vector<CUString> found;
    const int nFound = Tokenize(candidate, found, language, codePage, TRUE);
    const int nWords = static_cast<int>(m_words.size());
    if (nWords == 0 || nFound == 0)
        return 0;
    // The shortest run of consecutive search words that can count.
    const int required = std::max(1, static_cast<int>(std::ceil(dMinMatch / 100.0 * nWords)));

    std::vector<bool> covered(nWords, false);
    int longest = 0;
    for (int f = 0; f < nFound; ++f) {
        for (int j = 0; j < nWords; ++j) {
            if (found[f] != m_words[j])
                continue;
            // The first search position with a long enough run is taken, even if a later one would
            // give a longer run.
            int run = 0;
            while (f + run < nFound && j + run < nWords && found[f + run] == m_words[j + run])
                ++run;
            if (run < required)
                continue;
            for (int k = 0; k < run; ++k) {
                m_matched.push_back(f + k);
                // Marks search words, not occurrences: a word matched twice in the candidate still
                // counts once in the score.
                covered[j + k] = true;
            }
            longest = std::max(longest, run);
            // Together with the loop's own step this continues after the run, so no candidate word
            // is used twice and m_matched stays ascending.
            f += run - 1;
            break;
        }
    }
    if (longest == nWords) {
        dScore = 100.0;
        return 1;
    }
    if (longest > 0) {
        const double nCovered = static_cast<double>(std::count(covered.begin(), covered.end(), true));
        const double share = 100.0 / nWords;
        // The longest run counts fully, and the covered share of the search words adds at most
        // half a word. With 4 words, a run of 3 and 3 covered, this is 75 + 25 * 0.75 * 0.5 =
        // 84.375. The highest partial score is 87.5, so 100 is left to the whole phrase.
        dScore = longest * share + share * (nCovered / nWords) * 0.5;
    }
    return dScore >= dMinMatch ? 1 : 0;
}

// Cuts the candidate into plain and highlighted pieces. "The red car" with "red" matched becomes
// "The ", an opening tag, "red", a closing tag and " car". Every piece is inserted before the same
// posBefore, which keeps them in order; NULL appends them at the end.
void CConcordanceEngine::AddHighlightedHit(CUndoSegList& list, POSITION posBefore, long nHit,
                                           const CUString& candidate)
{
    auto add = [&](const CSegment& item) {
        if (posBefore != NULL)
            list.InsertBefore(posBefore, item);
        else
            list.AddTail(item);
    };
    int consumed = 0;
    for (const int word : m_matched) {
        if (word < 0 || word >= static_cast<int>(m_wordStart.size()))
            continue;
        const int start = m_wordStart[word];
        const int length = m_wordLength[word];
        // Skips a word that starts inside text already written, which would otherwise appear
        // twice.
        if (start < consumed)
            continue;
        if (start > consumed)
            add(HitItem(SEG_TEXT, nHit, candidate.Mid(consumed, start - consumed)));
        add(HitItem(kHighlightOpen, nHit));
        add(HitItem(SEG_TEXT, nHit, candidate.Mid(start, length)));
        add(HitItem(kHighlightClose, nHit));
        consumed = start + length;
    }
    if (consumed < candidate.GetLength())
        add(HitItem(SEG_TEXT, nHit, candidate.Mid(consumed)));
}

int CConcordanceEngine::ConcordanceSearch(CUndoSegList& hitList, CUndoSegList& otherList,
                                          CArray<double, double>& scores, const CUString& text,
                                          const CString& language, const CString& otherLanguage, long codePage,
                                          long, double dMinMatch, double dMaxHits)
{
    if (scores.GetSize() == 0)
        scores.SetSize(1);
    // Element 0 is only a placeholder, so that scores[k] belongs to hit number k; a size above 1
    // therefore means that there is at least one hit.
    scores[0] = 0.0;
    if (m_bUseODBC) {
        if (m_pTMOObj == NULL)
            return 0;
        Collect(*m_pTMOObj, hitList, otherList, scores, text, language, otherLanguage, codePage, dMinMatch, dMaxHits);
    } else {
        if (m_pTMObj == NULL)
            return 0;
        Collect(*m_pTMObj, hitList, otherList, scores, text, language, otherLanguage, codePage, dMinMatch, dMaxHits);
    }
    return scores.GetSize() > 1 ? 1 : 0;
}

// Scores each candidate of the memory and ranks it by descending score. The score at index k and
// the items numbered k in hitList and otherList describe the same hit, so each change of rank has
// to be made in all three.
template <class Memory>
void CConcordanceEngine::Collect(Memory& memory, CUndoSegList& hitList, CUndoSegList& otherList,
                                 CArray<double, double>& scores, const CUString& text, const CString& language,
                                 const CString& otherLanguage, long codePage, double dMinMatch, double dMaxHits)
{
    SetSearchText(text, language, codePage);
    long entryID = 0, wordCount = 0;
    CBstrHolder candidate;
    {
        // The block ends right after the first call, so the option is cleared again before
        // GetNextIndexMatch runs; candidate is declared outside because the loop needs it.
        COptionScope<Memory> noWindow(memory, kNoWordWindow);
        CBstrHolder query(text), searched(language), other(otherLanguage);
        memory.GetFirstIndexMatch(&query, &searched, &other, dMinMatch, &entryID, &wordCount, &candidate);
    }

    double threshold = 100.0;
    bool full = false;
    int count = 0;
    while (!candidate.IsEmpty()) {
        const CUString plain = PlainText(candidate.Text());
        double score = 0.0;
        if (ScoreCandidate(plain, language, codePage, dMinMatch, score) && (score > threshold || !full)) {
            CBstrHolder counterpart;
            // The call names no entry, so it has to come while this candidate is still the
            // memory's current match, before GetNextIndexMatch.
            memory.GetIndexMatchTranslation(&counterpart);
            const long nHits = static_cast<long>(scores.GetSize()) - 1;
            // The first hit this one beats, and the last it passed over.
            long beaten = 0, passed = 0;
            for (long k = 1; k <= nHits; ++k) {
                // Strictly greater, so a candidate with an equal score ranks behind the hits found
                // earlier.
                if (score > scores[k]) {
                    beaten = k;
                    break;
                }
                passed = k;
            }
            // A candidate without a translation is left out, as is one that beats no hit once the
            // list is full.
            if (!counterpart.IsEmpty() && !(full && beaten == 0)) {
                long nHit = 0;
                POSITION hitBefore = NULL, otherBefore = NULL;
                if (beaten != 0 && !full) {
                    // With scores 90 and 70, a new 80 becomes hit 2 and the old hit 2 becomes 3.
                    // Both positions must be looked up before the renumbering, because afterwards
                    // no item carries the number beaten.
                    scores.InsertAt(beaten, score);
                    hitBefore = FirstItemOfHit(hitList, beaten);
                    otherBefore = FirstItemOfHit(otherList, beaten);
                    RenumberFrom(hitList, beaten);
                    RenumberFrom(otherList, beaten);
                    nHit = beaten;
                } else if (beaten != 0) {
                    scores[beaten] = score;
                    hitBefore = RemoveHit(hitList, beaten);
                    otherBefore = RemoveHit(otherList, beaten);
                    nHit = beaten;
                } else {
                    // No hit was beaten, so passed is the number of the last hit; the new one
                    // follows it, and the NULL positions append its items.
                    nHit = passed + 1;
                    scores.SetAtGrow(nHit, score);
                }
                AddHighlightedHit(hitList, hitBefore, nHit, plain);
                const CSegment other = HitItem(SEG_TEXT, nHit, PlainText(counterpart.Text()));
                if (otherBefore != NULL)
                    otherList.InsertBefore(otherBefore, other);
                else
                    otherList.AddTail(other);
                if (!full) {
                    // With dMaxHits 3 the first two hits raise count to 2 and the third sets full,
                    // so exactly three are stored.
                    if (dMaxHits - 1 > count)
                        ++count;
                    else
                        full = true;
                }
                threshold = std::min(threshold, scores[count]);
            }
        }
        // Emptied before the next call, so that old text can't keep the loop going if the memory
        // has nothing more to deliver.
        candidate.Reset();
        memory.GetNextIndexMatch(&entryID, &wordCount, &candidate);
    }
}
