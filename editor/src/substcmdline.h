// The editor's command line: the framework's record plus the switch N
// (start a new translation) and the switch T<path> (open that memory).
#pragma once

#include "afx/cmdline.h"

class CSubstCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;
    // The document and memory paths made absolute against the current folder.
    void MakePathsAbsolute();

    int m_bNewDocument = 0;
    CString m_strTMPath;
};
