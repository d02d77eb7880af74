// Word counts: by delimiters for ordinary code pages, by character type for
// Chinese, Japanese, Korean and UTF-8 texts.
#include "textcore/wordcount.h"

#include "textcore/delimsets.h"
#include "win/nls.h"

#include "charset.h"

namespace {

// Counts words in two ways. CountWords splits a text at the characters of a delimiter set, while
// NewCountWords also looks at character types, so that a character can count as a word by itself.
// The list overload of CountWords joins the visible text of one segment and picks the way by code
// page.
const WCHAR* DelimitersOf(int alternative)
{
    return alternative ? g_szAltDelim : g_szDelim;
}

// Segment texts that are markers rather than words.
bool IsUncountedText(const CUString& text)
{
    return text == u"K" || text == u"$";
}

} // namespace

int CountWords(CUString text, int alternative)
{
    const WCHAR* delimiters = DelimitersOf(alternative);
    const WCHAR* p = text;
    const int nLength = text.GetLength();
    int nWords = 0;
    bool bInWord = false;
    for (int i = 0; i < nLength; ++i) {
        const bool bDelimiter = IsInSet(delimiters, p[i]);
        // A word counts at its first character, so a run of delimiters adds nothing.
        if (!bDelimiter && !bInWord)
            ++nWords;
        bInWord = !bDelimiter;
    }
    return nWords;
}

int NewCountWords(CUString text, CString language, long codePage, int alternative)
{
    WORD* types = NULL;
    const int nTypes = GetCharacterTypeInfo(text, &types, language, codePage);
    if (nTypes == 0)
        return 0;

    const WCHAR* delimiters = DelimitersOf(alternative);
    const WCHAR* p = text;
    // The types end with the text's first zero unit.
    const int nLength = nTypes - 1;
    // True at the start, so leading delimiters count nothing.
    bool bSeparated = true;
    bool bAfterSingle = false;
    int nWords = 0;
    for (int i = 0; i < nLength; ++i) {
        const WORD type = types[i];
        // The second half of a surrogate pair belongs to the character its
        // first half stands for.
        if ((type & C3_LOWSURROGATE) && i > 0 && (types[i - 1] & C3_HIGHSURROGATE))
            continue;
        if (IsSingleCharacterWord(p + i, p, types)) {
            ++nWords;
            bSeparated = false;
            bAfterSingle = true;
        } else if (type & C3_ALPHA) {
            // Letters are not looked up in the delimiter set. With the blank as delimiter, "ab cd"
            // counts one word at the blank and one after the loop.
            bSeparated = false;
            bAfterSingle = false;
        } else {
            if (IsInSet(delimiters, p[i])) {
                if (!bSeparated && !bAfterSingle) {
                    ++nWords;
                    bSeparated = true;
                }
            } else {
                bSeparated = false;
            }
            bAfterSingle = false;
        }
    }
    // Counts a word that runs to the end of the text. A last character that is a word by itself
    // was already counted in the loop.
    if (nLength > 0 && !bSeparated && !bAfterSingle)
        ++nWords;
    delete[] types;
    return nWords;
}

void CountWords(CList<CSegment, CSegment&>& list, POSITION start, CString language, long codePage,
                int* words, int* altWords)
{
    CUString text;
    // Leading items numbered 0 are taken in until another number sets the segment; the next
    // different number, 0 included, ends it.
    LONG nInForce = 0;
    for (POSITION pos = start; pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        if (nInForce == 0)
            nInForce = item.m_nSegNum;
        else if (item.m_nSegNum != nInForce)
            break;
        if (IsVisibleText(item.m_dwFlags))
            text += item.m_strText;
    }

    // Checked on the joined text: "K" counts 0 as the whole visible text, but not beside other
    // text.
    const bool bUncounted = IsUncountedText(text);
    const bool bByType = IsDBCP(codePage);
    if (words != NULL)
        *words = bUncounted ? 0 : bByType ? NewCountWords(text, language, codePage, 0) : CountWords(text, 0);
    if (altWords != NULL)
        *altWords = bUncounted ? 0 : bByType ? NewCountWords(text, language, codePage, 1) : CountWords(text, 1);
}
