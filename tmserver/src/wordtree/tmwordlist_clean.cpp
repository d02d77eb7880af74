// Cleaning a word before it is counted: punctuation inside it becomes a
// space, punctuation around it goes, and escape sequences written as text
// ("\n", "\t" ...) vanish.
#include "wordtree/tmwordlist.h"

#include "tmcharset.h"

namespace {

constexpr WCHAR SPACE = u' ';

// Punctuation inside a word becomes a space, in the memory's order.
constexpr CTMCharSet kPunctuation(u".,;:'`?!=+*&^()[]{}%|\"/\t\n\\\u2018\u2019\u201C\u201D\n\r");
// After a backslash these make an escape written as text (\n, \\ ...).
constexpr CTMCharSet kEscapeLetters(u"\\abfnrtv");

// Hyphens, number signs and spaces stay but are no content of their own.
bool IsContent(WCHAR ch)
{
    return ch != u'-' && ch != u'#' && ch != SPACE;
}

} // namespace

int CTMWordList::CleanWord(const WCHAR* pWord, int nLength, WCHAR* pOut)
{
    int nFirstContent = -1;
    int nLastContent = -1;
    for (int i = 0; i < nLength; ++i) {
        WCHAR ch = pWord[i];
        if (ch == u'\\' && i + 1 < nLength && kEscapeLetters.Contains(pWord[i + 1])) {
            pOut[i] = SPACE;
            pOut[++i] = SPACE;
            continue;
        }
        if (kPunctuation.Contains(ch))
            ch = SPACE;
        else if (IsContent(ch)) {
            if (nFirstContent < 0)
                nFirstContent = i;
            nLastContent = i;
        }
        pOut[i] = ch;
    }

    int nBegin = 0;
    int nEnd = nLength;
    if (nFirstContent >= 0) {
        nBegin = nFirstContent;
        nEnd = nLastContent + 1;
    }

    // Runs of spaces become one; none stays at either end.
    int nOut = 0;
    for (int i = nBegin; i < nEnd; ++i) {
        if (pOut[i] == SPACE && (nOut == 0 || pOut[nOut - 1] == SPACE))
            continue;
        pOut[nOut++] = pOut[i];
    }
    if (nOut > 0 && pOut[nOut - 1] == SPACE)
        --nOut;
    return nOut;
}
