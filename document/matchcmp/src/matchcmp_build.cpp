// Rewriting the stored strings: the builder copies a memory string and puts
// the adapted items in place of the paired ones; tags between the items are
// copied as they stand.
#include "document/matchcmp.h"

void CMatchCmp::InitBuildNewTMItem(CSegItemList* list, HAMLOCALE hLocale)
{
    m_pBuildList = list;
    m_hBuildLocale = hLocale;
    m_nCopied = 0;
}

int CMatchCmp::StringOffset(int joined, bool end) const
{
    const WCHAR* base = m_pBuildList->GetString();
    int passed = 0;
    for (POSITION pos = m_pBuildList->GetHeadPosition(); pos != NULL;) {
        const CSegItem item = m_pBuildList->GetNext(pos);
        // An end stays in the item it closes; a start moves on to the next.
        if (end ? joined <= passed + item.nLength : joined < passed + item.nLength)
            return static_cast<int>(item.pText - base) + (joined - passed);
        passed += item.nLength;
    }
    return -1;
}

void CMatchCmp::BuildNewTMItem(CUString& out, int start, int end, HAMFORMAT value, HAMFORMAT src, HAMFORMAT tran)
{
    if (m_pBuildList == nullptr || m_pBuildList->GetString() == nullptr)
        return;
    const WCHAR* base = m_pBuildList->GetString();
    const int from = StringOffset(start, false);
    const int to = StringOffset(end, true);
    // Ranges come in order; one that is out of order or out of the string is
    // left as it stands rather than copied twice.
    if (from < m_nCopied || to < from)
        return;
    out += CUString(base + m_nCopied, from - m_nCopied);
    out += AMFormatString(m_hBuildLocale, value, src, tran);
    m_nCopied = to;
}

void CMatchCmp::FinishBuildNewTMItem(CUString& out)
{
    if (m_pBuildList == nullptr || m_pBuildList->GetString() == nullptr)
        return;
    const WCHAR* base = m_pBuildList->GetString();
    int length = 0;
    while (base[length] != 0)
        ++length;
    if (m_nCopied < length)
        out += CUString(base + m_nCopied, length - m_nCopied);
    m_nCopied = length;
}

CUString CMatchCmp::GenerateNewTMSrcMatch()
{
    CUString out;
    if (m_sourcePairs.empty() || m_tranPairs.empty() || m_pStoredSource == nullptr
        || m_pStoredSource->GetString() == nullptr || m_pStoredSource->GetString()[0] == 0)
        return out;
    std::vector<bool> used(m_sourcePairs.size(), false);
    for (const TranslationPair& t : m_tranPairs)
        used[t.sourcePair] = true;
    InitBuildNewTMItem(m_pStoredSource, m_hSrc);
    for (size_t k = 0; k < m_sourcePairs.size(); ++k)
        if (used[k])
            BuildNewTMItem(out, m_sourcePairs[k].srcStart, m_sourcePairs[k].srcEnd, m_sourcePairs[k].docItem.get(),
                           nullptr, nullptr);
    FinishBuildNewTMItem(out);
    return out;
}

CUString CMatchCmp::GenerateNewTMTranMatch()
{
    CUString out;
    if (m_sourcePairs.empty() || m_tranPairs.empty() || m_pStoredTranslation == nullptr
        || m_pStoredTranslation->GetString() == nullptr || m_pStoredTranslation->GetString()[0] == 0)
        return out;
    InitBuildNewTMItem(m_pStoredTranslation, m_hTgt);
    for (const TranslationPair& t : m_tranPairs) {
        const SourcePair& s = m_sourcePairs[t.sourcePair];
        BuildNewTMItem(out, t.start, t.end, s.docItem.get(), s.srcItem.get(), t.tranItem.get());
    }
    FinishBuildNewTMItem(out);
    return out;
}
