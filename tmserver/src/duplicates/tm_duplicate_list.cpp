// The duplicate selection as pairs (head, duplicate) kept in ascending
// order: a group is the run of pairs sharing a head.
#include "engine/tmengine.h"

#include <algorithm>

// Keeps the duplicate selection in m_duplicates, sorted by head and then by duplicate. Each pair
// is inserted at its sorted place, so pairs with one head stay adjacent. Counting and lookup
// depend on this: they see a new group wherever the head differs from that of the pair before.
void CTMEngine::AddDuplicatePair(LONG nHeadID, LONG nDuplicateID)
{
    const TMDuplicatePair pair{nHeadID, nDuplicateID};
    const auto place = std::upper_bound(m_duplicates.begin(), m_duplicates.end(), pair,
                                        [](const TMDuplicatePair& a, const TMDuplicatePair& b) {
                                            return a.nHeadID != b.nHeadID ? a.nHeadID < b.nHeadID
                                                                          : a.nDuplicateID < b.nDuplicateID;
                                        });
    m_duplicates.insert(place, pair);
}

LONG CTMEngine::CountDuplicateGroups() const
{
    LONG nGroups = 0;
    for (size_t i = 0; i < m_duplicates.size(); ++i) {
        if (i == 0 || m_duplicates[i].nHeadID != m_duplicates[i - 1].nHeadID)
            ++nGroups;
    }
    return nGroups;
}

// Groups and members count from 1, and member 0 is the head. With pairs (3,7), (3,9), (5,6), group
// 1 member 0 gives 3, group 1 member 2 gives 9, and group 3 gives 0, meaning not found.
LONG CTMEngine::FindSelectedDuplicate(LONG nGroup, LONG nMember) const
{
    LONG nCurrentGroup = 0;
    LONG nCurrentMember = 0;
    for (size_t i = 0; i < m_duplicates.size(); ++i) {
        if (i == 0 || m_duplicates[i].nHeadID != m_duplicates[i - 1].nHeadID) {
            ++nCurrentGroup;
            nCurrentMember = 0;
        }
        ++nCurrentMember;
        if (nCurrentGroup != nGroup)
            continue;
        if (nMember == 0)
            return m_duplicates[i].nHeadID;
        if (nMember == nCurrentMember)
            return m_duplicates[i].nDuplicateID;
    }
    return 0;
}
