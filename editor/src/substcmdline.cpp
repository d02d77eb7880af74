#include "substcmdline.h"

#include <cctype>

void CSubstCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pszParam[0])));
        if (letter == 'N' && pszParam[1] == '\0')
            m_bNewDocument = 1;
        else if (letter == 'T')
            m_strTMPath = pszParam + 1;
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}
