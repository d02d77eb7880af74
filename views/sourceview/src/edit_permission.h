// Whether the find engine may change the selected text (or the text at the
// caret): not in a locked segment, as no edit of a segment view may.
#pragma once

#include "views/sourceview.h"

#include <utility>

namespace findedit {

inline bool IsLocked(CUndoSegDataArr* pData, long nSeg)
{
    return pData != NULL && nSeg >= 0 && nSeg <= pData->GetUpperBound() &&
           (pData->ElementAt((int)nSeg).m_nFlags & SD_LOCKED) != 0;
}

inline bool SelectionEditable(CSourceView* pView)
{
    CUndoSegList& list = pView->GetSegList();
    CUndoSegDataArr* pData = pView->GetSegDataArray();
    if (pView->m_posSelStart == NULL || pView->m_posSelEnd == NULL) {
        if (pView->m_posCaret == NULL)
            return false;
        return !IsLocked(pData, list.GetAt(pView->m_posCaret).m_nSegNum);
    }
    long a = list.GetAt(pView->m_posSelStart).m_nSegNum, b = list.GetAt(pView->m_posSelEnd).m_nSegNum;
    if (a > b)
        std::swap(a, b);
    for (long n = a; n <= b; n++)
        if (IsLocked(pData, n))
            return false;
    return true;
}

} // namespace findedit
