// Key words of a segment text for the document's word index: the distinct
// long words, or the short ones when the text has no long word, or the whole
// text when it has no word at all.
#include "textcore/keywords.h"

#include "textcore/delimsets.h"
#include "textcore/languages.h"
#include "textcore/textclean.h"

#include "charset.h"

namespace {

constexpr int MIN_LONG_WORD = 4;
constexpr int MAX_KEY_LENGTH = 250;
constexpr UINT KEY_HASH_SIZE = 101;

typedef CMap<CUString, const CUString&, int, int> CWordSet;

bool IsDelimiter(WCHAR ch)
{
    return IsInSet(g_szDelim, ch);
}

// The non-empty pieces of the text between delimiters.
void SplitAtDelimiters(const CUString& text, CArray<CUString, CUString&>& pieces)
{
    const WCHAR* p = text;
    const int nLength = text.GetLength();
    for (int i = 0; i < nLength;) {
        while (i < nLength && IsDelimiter(p[i]))
            ++i;
        const int nStart = i;
        while (i < nLength && !IsDelimiter(p[i]))
            ++i;
        if (i > nStart) {
            CUString piece(p + nStart, i - nStart);
            pieces.Add(piece);
        }
    }
}

bool Contains(const CWordSet& set, const CUString& word)
{
    int unused;
    return set.Lookup(word, unused) != FALSE;
}

} // namespace

int GetKeyList(CUString text, CArray<CUString, CUString&>& keys, CString language, long codePage)
{
    CArray<CUString, CUString&> pieces;
    SplitAtDelimiters(text, pieces);

    CWordSet longWords;
    CWordSet shortWords;
    longWords.InitHashTable(KEY_HASH_SIZE);
    shortWords.InitHashTable(KEY_HASH_SIZE);
    CArray<CUString, CUString&> shortList;
    int nCount = 0;

    for (int i = 0; i < pieces.GetSize(); ++i) {
        CUString word = pieces[i];
        // Escapes are read in every text that names its code page.
        StripUnwantedChars(word, codePage != 0);
        const int nLength = word.GetLength();
        if (nLength >= MIN_LONG_WORD) {
            ConvertToLowercase(word, language, codePage);
            // A word over the limit is looked up whole but kept cut, so a
            // repeated one is kept again.
            if (Contains(longWords, word))
                continue;
            if (word.GetLength() > MAX_KEY_LENGTH)
                word = word.Left(MAX_KEY_LENGTH);
            longWords.SetAt(word, 0);
            keys.SetAtGrow(nCount++, word);
        } else if (nLength > 0 && nCount == 0) {
            ConvertToLowercase(word, language, codePage);
            if (!Contains(shortWords, word)) {
                shortWords.SetAt(word, 0);
                shortList.Add(word);
            }
        }
    }

    if (nCount == 0 && shortList.GetSize() > 0) {
        keys.Copy(shortList);
        return static_cast<int>(shortList.GetSize());
    }
    if (nCount == 0 && shortList.GetSize() == 0) {
        CUString whole = StripQuotes(text);
        if (!whole.IsEmpty()) {
            if (whole.GetLength() > MAX_KEY_LENGTH)
                whole = whole.Left(MAX_KEY_LENGTH);
            keys.SetAtGrow(0, whole);
            nCount = 1;
        }
    }
    return nCount;
}
