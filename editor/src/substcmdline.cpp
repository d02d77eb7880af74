/*
 * Picks the editor's own switches out of the command line, then lets the framework see every
 * parameter too; the collected paths can afterwards be made absolute.
 */
#include "substcmdline.h"

#include <cctype>
#include <filesystem>

void CSubstCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pszParam[0])));
        // N counts only when it stands alone, while T takes whatever follows the letter: "tmem.x"
        // gives the path "mem.x".
        if (letter == 'N' && pszParam[1] == '\0')
            m_bNewDocument = 1;
        else if (letter == 'T')
            m_strTMPath = pszParam + 1;
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

namespace {

CString Absolute(const CString& path)
{
    if (path.IsEmpty())
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(static_cast<LPCSTR>(path), error);
    return error ? path : CString(absolute.lexically_normal().c_str());
}

} // namespace

void CSubstCommandLineInfo::MakePathsAbsolute()
{
    m_strFileName = Absolute(m_strFileName);
    m_strTMPath = Absolute(m_strTMPath);
}
