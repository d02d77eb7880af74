// Postings read back from the word index's InRecords texts.
#include "index/tmpostings.h"

#include <cstdlib>

namespace {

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

BOOL CTMSeenUnits::FirstTime(LONG nTransID)
{
    const size_t nAt = static_cast<size_t>(nTransID);
    if (nAt >= m_seen.size())
        m_seen.resize(nAt + 10000, 0);
    if (m_seen[nAt])
        return FALSE;
    m_seen[nAt] = 1;
    m_asked.push_back(nTransID);
    return TRUE;
}

void CTMSeenUnits::Clear()
{
    for (LONG nTransID : m_asked)
        m_seen[static_cast<size_t>(nTransID)] = 0;
    m_asked.clear();
}

void TMParsePostings(LPCSTR lpszText, TMPostings& postings, CTMSeenUnits& seen)
{
    const char* p = lpszText;
    while (p != NULL && *p != '\0') {
        const char* end = p;
        while (*end != '\0' && *end != '\t')
            ++end;
        // One posting: "id|count" or "id|count,occurrences".
        char* after = NULL;
        const long nTransID = DecimalAt(p, &after);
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
            if (nTransID > 0 && nTransID <= 0x7FFFFFFF && seen.FirstTime(static_cast<LONG>(nTransID)))
                postings.push_back({static_cast<LONG>(nTransID), static_cast<WORD>(nWordCount),
                                    static_cast<WORD>(nOccurrences)});
        }
        p = *end == '\t' ? end + 1 : end;
    }
}
