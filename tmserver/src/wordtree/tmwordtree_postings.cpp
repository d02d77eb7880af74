// Reading postings back out of the word tree: one word's postings in order,
// the InRecords text of the smallest word, and the record list.
#include "wordtree/tmwordtree.h"

#include "tmmemory.h"

#include <limits>
#include <string>

namespace {

template <typename T>
constexpr int DecimalWidth()
{
    return std::numeric_limits<T>::digits10 + 1 + (std::numeric_limits<T>::is_signed ? 1 : 0);
}

// The widest posting the types allow: "id|count,occ" and a TAB.
constexpr int MAX_POSTING_CHARS =
    DecimalWidth<LONG>() + 1 + DecimalWidth<WORD>() + 1 + DecimalWidth<WORD>() + 1;

char* WriteDecimal(char* p, long long nValue)
{
    unsigned long long nMagnitude = static_cast<unsigned long long>(nValue);
    if (nValue < 0) {
        *p++ = '-';
        nMagnitude = 0 - nMagnitude;
    }
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + nMagnitude % 10);
        nMagnitude /= 10;
    } while (nMagnitude != 0);
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

int PostingsOf(const TMWordNode* pNode)
{
    return pNode->nBlocks == 0
               ? 0
               : (pNode->nBlocks - 1) * TM_POSTINGS_PER_BLOCK + pNode->nInCurrentBlock;
}

} // namespace

BOOL CTMWordTree::NextPosting(LONG& nTransID, WORD& nWordCount, WORD& nOccurrences)
{
    if (m_pFound == NULL || m_pNextBlock == NULL)
        return FALSE;
    const auto filled = [this](const TMPostingBlock* pBlock) {
        return pBlock == m_pFound->pCurrentBlock ? m_pFound->nInCurrentBlock
                                                 : TM_POSTINGS_PER_BLOCK;
    };
    if (m_nNextPosting >= filled(m_pNextBlock)) {
        // The first empty slot ends the postings; a full block leads on.
        if (m_nNextPosting < TM_POSTINGS_PER_BLOCK || m_pNextBlock->pNext == NULL)
            return FALSE;
        m_pNextBlock = m_pNextBlock->pNext;
        m_nNextPosting = 0;
        if (filled(m_pNextBlock) == 0)
            return FALSE;
    }
    const TMPosting& posting = m_pNextBlock->postings[m_nNextPosting++];
    nTransID = posting.pRecord->nTransID;
    nWordCount = posting.pRecord->nWordCount;
    nOccurrences = posting.nOccurrences;
    return TRUE;
}

BOOL CTMWordTree::FormatPostings(CString& strWord, CString& strPostings)
{
    if (m_pRoot == NULL)
        return FALSE;
    TMWordNode** ppLink = &m_pRoot;
    while ((*ppLink)->pLeft != NULL)
        ppLink = &(*ppLink)->pLeft;
    TMWordNode* pNode = *ppLink;

    // The text is sized by the widest posting the types allow, so no id or
    // count can overrun it.
    const int nPostings = PostingsOf(pNode);
    char* pStart = strPostings.GetBuffer(nPostings * MAX_POSTING_CHARS);
    char* p = pStart;
    for (const TMPostingBlock* pBlock = pNode->pFirstBlock; pBlock != NULL;
         pBlock = pBlock->pNext) {
        const int nFilled =
            pBlock == pNode->pCurrentBlock ? pNode->nInCurrentBlock : TM_POSTINGS_PER_BLOCK;
        for (int i = 0; i < nFilled; ++i) {
            const TMPosting& posting = pBlock->postings[i];
            p = WriteDecimal(p, posting.pRecord->nTransID);
            *p++ = '|';
            p = WriteDecimal(p, posting.pRecord->nWordCount);
            if (posting.nOccurrences > 1) {
                *p++ = ',';
                p = WriteDecimal(p, posting.nOccurrences);
            }
            *p++ = '\t';
        }
    }
    strPostings.ReleaseBuffer(static_cast<int>(p - pStart));
    strWord = pNode->pszWord;

    // Taken out only now: a memory exception above leaves the word in the tree.
    *ppLink = pNode->pRight;
    UnindexNode(pNode);
    if (m_pFound == pNode) {
        m_pFound = NULL;
        m_pNextBlock = NULL;
    }
    FreePostings(pNode);
    m_memory.nWordBytes -= std::char_traits<char>::length(pNode->pszWord) + 1;
    --m_memory.nWords;
    delete[] pNode->pszWord;
    pNode->pszWord = NULL;
    // An emptied tree numbers its nodes afresh in the blocks it has, so a
    // tree written out after every unit does not grow without end.
    if (m_pRoot == NULL)
        m_nNodes = 0;
    return TRUE;
}

LONG CTMWordTree::NextTID(BOOL bRestart)
{
    if (bRestart)
        m_nNextRecord = 0;
    if (m_nNextRecord >= m_nRecords)
        return 0;
    const TMTransRecord& record = m_ppRecordBlocks[m_nNextRecord / TM_RECORDS_PER_BLOCK]
                                                  [m_nNextRecord % TM_RECORDS_PER_BLOCK];
    ++m_nNextRecord;
    return record.nTransID;
}
