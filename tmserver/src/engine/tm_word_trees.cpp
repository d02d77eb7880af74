// The engine's in-memory word trees and the read-back of index rows.
#include "tmserver/tmengine.h"

#include <cstdlib>

#include "tmserver/tmlanguages.h"
#include "tmserver/tmwordtree.h"

namespace {

// Grows the seen-table to cover the id; new entries are 0.
void Cover(CByteArray& seen, LONG nTransID)
{
    if (nTransID >= seen.GetSize()) {
        const INT_PTR oldSize = seen.GetSize();
        seen.SetSize(nTransID + 10000);
        for (INT_PTR i = oldSize; i < seen.GetSize(); ++i)
            seen[i] = 0;
    }
}

// strtol for base 10, quicker on the plain digits postings are made of: a
// search reads the postings of every unit that shares a common word.
long DecimalAt(const char* p, char** pAfter)
{
    constexpr int kSafeDigits = 18; // cannot overflow a 64-bit long
    long nValue = 0;
    int nDigits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++nDigits) {
        if (nDigits == kSafeDigits)
            return std::strtol(p - nDigits, pAfter, 10);
        nValue = nValue * 10 + (*p - '0');
    }
    if (nDigits == 0)
        return std::strtol(p, pAfter, 10); // blanks, a sign, or no number
    *pAfter = const_cast<char*>(p);
    return nValue;
}

} // namespace

void CTMEngine::FreeWordTrees()
{
    // The array is filled from the front: the first empty place ends it.
    for (CTMWordTree*& pTree : m_pWordTrees) {
        if (pTree == NULL)
            break;
        delete pTree;
        pTree = NULL;
    }
    delete m_pReadBackTree;
    m_pReadBackTree = NULL;
}

void CTMEngine::ParseInRecords(LPCSTR lpszWord, LPCSTR lpszText, UINT, LPCSTR lpszLang, CByteArray& seen)
{
    int nNode = -1;
    const char* p = lpszText;
    while (p != NULL && *p != '\0') {
        const char* end = p;
        while (*end != '\0' && *end != '\t')
            ++end;
        // One posting: "id|count" or "id|count,occurrences".
        char* after = NULL;
        const LONG nTransID = DecimalAt(p, &after);
        if (after < end && *after == '|') {
            const char* counts = after + 1;
            long nWordCount = DecimalAt(counts, &after);
            long nOccurrences = 1;
            if (after < end && *after == ',') {
                const long nSecond = DecimalAt(after + 1, &after);
                // Some rows carry the count after the comma and 0 before it.
                if ((nWordCount & 0xFFFF) == 0)
                    nWordCount = nSecond;
                else
                    nOccurrences = nSecond;
            }
            if (nTransID > 0) {
                Cover(seen, nTransID);
                if (!seen[nTransID]) {
                    seen[nTransID] = 1;
                    if (m_pReadBackTree == NULL)
                        m_pReadBackTree = new CTMWordTree(TMGetLCID(lpszLang), lpszLang);
                    const WORD wWords = static_cast<WORD>(nWordCount);
                    const WORD wOccurrences = static_cast<WORD>(nOccurrences);
                    if (nNode < 0)
                        nNode = m_pReadBackTree->AddPosting(lpszWord, nTransID, wWords, wOccurrences);
                    else
                        m_pReadBackTree->AddPostingToNode(nNode, nTransID, wWords, wOccurrences);
                }
            }
        }
        p = *end == '\t' ? end + 1 : end;
    }
}
