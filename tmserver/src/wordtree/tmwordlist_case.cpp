// Lower-casing a word under its text's locale. The word passes through the
// locale's ANSI code page first, as the memory's words always have: a
// character that code page lacks comes back as its default character, so
// the words of a language stay within that language's repertoire.
#include "wordtree/tmwordlist.h"

#include "textcore/zefconv.h"
#include "win/nls.h"

#include <cstring>

namespace {

// The word's room in the locale's code page.
constexpr int MAX_WORD_BYTES = 255;

bool IsAscii(const WCHAR* pWord, int nLength)
{
    for (int i = 0; i < nLength; ++i)
        if (pWord[i] >= 0x80)
            return false;
    return true;
}

// Every ANSI code page keeps ASCII as it is, and case mapping does not look
// at the locale, so ASCII needs no round trip.
void LowerAscii(WCHAR* pWord, int nLength)
{
    for (int i = 0; i < nLength; ++i)
        if (pWord[i] >= u'A' && pWord[i] <= u'Z')
            pWord[i] = static_cast<WCHAR>(pWord[i] + (u'a' - u'A'));
}

// The word in the code page within MAX_WORD_BYTES; a word too long for it
// loses whole characters at its end. 0 when the code page cannot take it.
int ToCodePage(UINT nCodePage, const WCHAR* pWord, int nLength, char* pBytes)
{
    while (nLength > 0) {
        const int nBytes = zefWideCharToMultiByte(nCodePage, 0, pWord, nLength, pBytes,
                                                  MAX_WORD_BYTES, NULL, NULL);
        if (nBytes > 0)
            return nBytes;
        const int nNeeded =
            zefWideCharToMultiByte(nCodePage, 0, pWord, nLength, NULL, 0, NULL, NULL);
        if (nNeeded <= MAX_WORD_BYTES)
            return 0;
        int nShorter = static_cast<int>(static_cast<long long>(nLength) * MAX_WORD_BYTES / nNeeded);
        if (nShorter >= nLength)
            nShorter = nLength - 1;
        if (nShorter > 0 && pWord[nShorter - 1] >= 0xD800 && pWord[nShorter - 1] <= 0xDBFF)
            --nShorter;
        nLength = nShorter;
    }
    return 0;
}

} // namespace

int CTMWordList::LowerCaseWord(WCHAR* pWord, int nLength)
{
    if (IsAscii(pWord, nLength)) {
        LowerAscii(pWord, nLength);
        return nLength;
    }
    char bytes[MAX_WORD_BYTES];
    const int nBytes = ToCodePage(m_nCodePage, pWord, nLength, bytes);
    if (nBytes == 0)
        return nLength; // the code page cannot take it: the word keeps its case

    WCHAR back[MAX_WORD_BYTES + 1];
    const int nBack =
        zefMultiByteToWideChar(m_nCodePage, 0, bytes, nBytes, back, MAX_WORD_BYTES + 1);
    if (nBack == 0)
        return nLength;
    LCMapStringW(m_lcid, LCMAP_LOWERCASE, back, nBack, back, nBack);
    std::memcpy(pWord, back, nBack * sizeof(WCHAR));
    return nBack;
}
