// The source texts met so far under one IndexString value in the duplicate
// walk: a unit whose text equals a remembered one repeats that unit.
#pragma once

#include <utility>
#include <vector>

#include "afx/cstring.h"
#include "win/types.h"

class CTMDuplicateTexts {
public:
    // TRUE with the remembered unit in nHeadID when the text was met before
    // (compared byte for byte); otherwise the text is remembered for nTID.
    BOOL FindOrRemember(const CString& strText, LONG nTID, LONG& nHeadID)
    {
        for (const auto& [text, id] : m_texts) {
            if (text == strText) {
                nHeadID = id;
                return TRUE;
            }
        }
        m_texts.emplace_back(strText, nTID);
        return FALSE;
    }

private:
    std::vector<std::pair<CString, LONG>> m_texts;
};
