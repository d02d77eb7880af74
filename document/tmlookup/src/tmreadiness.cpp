/*
 * Remembers one answer about whether a memory can be used, valid only for the same memory object,
 * change count and language pair.
 */
#include "document/tmreadiness.h"

#include "document/tmclient.h"

const CTMReadiness::Answer* CTMReadiness::Find(IK63TMObj& tm, const CString& source, const CString& target)
{
    const bool same = m_bKnown && m_pMemory == static_cast<const void*>(static_cast<LPDISPATCH>(tm)) && m_nChanges == tm.ChangeCount()
        && m_source == source && m_target == target;
    return same ? &m_answer : NULL;
}

// Replaces the previous answer, so a pointer obtained earlier from Find then shows the new one.
const CTMReadiness::Answer& CTMReadiness::Keep(IK63TMObj& tm, const CString& source, const CString& target,
                                               const Answer& answer)
{
    m_bKnown = true;
    m_pMemory = static_cast<const void*>(static_cast<LPDISPATCH>(tm));
    m_nChanges = tm.ChangeCount();
    m_source = source;
    m_target = target;
    m_answer = answer;
    return m_answer;
}
