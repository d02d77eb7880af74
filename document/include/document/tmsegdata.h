// CTMSegData: one memory hit as the editor keeps it for pasting; element n
// of the document's hit records belongs to segment n of its hit list.
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"
#include "textcore/ustring.h"
#include "win/types.h"

class CClosestMatch;

class CTMSegData : public CObject {
public:
    CTMSegData() = default;
    CTMSegData(const CTMSegData& other) : CObject() { *this = other; }
    CTMSegData& operator=(const CTMSegData& other)
    {
        m_dwFirst = other.m_dwFirst;
        m_dwSecond = other.m_dwSecond;
        m_dwThird = other.m_dwThird;
        m_strTMName = other.m_strTMName;
        m_strText = other.m_strText;
        m_dScore = other.m_dScore;
        return *this;
    }
    // The record of a closest match: its identifier, flag and identified
    // word, text and score.
    static CTMSegData FromMatch(const CClosestMatch& match, const CString& tmName);

    DWORD m_dwFirst = 0;
    DWORD m_dwSecond = 0;
    DWORD m_dwThird = 1;
    CString m_strTMName;
    CUString m_strText;
    double m_dScore = 0.0; // 0.0: a machine translation
};
