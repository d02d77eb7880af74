/*
 * Reads a text file line by line, as bytes or as 16-bit units. Open looks for a UTF-16 byte order
 * mark and records the byte order; neither ReadLine checks m_bUnicode, so the caller must choose
 * the overload that fits the file. Both strip line ends and return 0 at the end, so an empty line
 * is a 1 with an empty string.
 */
#include "termbase/exchange/unicodetextfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

CUnicodeTextFile::CUnicodeTextFile() : m_pFile(NULL), m_nLength(0), m_bUnicode(0), m_bByteSwapped(0) {}

CUnicodeTextFile::~CUnicodeTextFile()
{
    Close();
}

int CUnicodeTextFile::Open(LPCSTR lpszPath, LPCSTR lpszMode)
{
    Close();
    m_bUnicode = m_bByteSwapped = 0;
    if (lpszMode == NULL || strchr(lpszMode, 'r') == NULL)
        return 0;
    // Binary throughout: the line ends are taken off by the readers, so the
    // byte positions that Tell reports are those of the file.
    m_pFile = fopen(lpszPath, "rb");
    if (m_pFile == NULL)
        return 0;
    unsigned char mark[2];
    if (fread(mark, 1, 2, m_pFile) == 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF))) {
        m_bUnicode = 1;
        m_bByteSwapped = mark[0] == 0xFE ? 1 : 0;
    } else {
        // Without a mark the bytes just read are text, so reading starts again at 0.
        rewind(m_pFile);
    }
    // The length covers the whole file, mark included; the position then returns to the first
    // character.
    const long here = ftell(m_pFile);
    fseek(m_pFile, 0, SEEK_END);
    m_nLength = static_cast<int>(ftell(m_pFile));
    fseek(m_pFile, here, SEEK_SET);
    return 1;
}

int CUnicodeTextFile::ReadLine(CString& line)
{
    line.Empty();
    if (m_pFile == NULL)
        return 0;
    // One lock for the line, not one per byte.
    flockfile(m_pFile);
    int ch = getc_unlocked(m_pFile);
    if (ch == EOF) {
        funlockfile(m_pFile);
        return 0;
    }
    std::string bytes;
    while (ch != EOF) {
        bytes.push_back(static_cast<char>(ch));
        if (ch == '\n')
            break;
        ch = getc_unlocked(m_pFile);
    }
    funlockfile(m_pFile);
    while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n'))
        bytes.pop_back();
    line = CString(bytes.data(), static_cast<int>(bytes.size()));
    return 1;
}

int CUnicodeTextFile::ReadLine(CUString& line)
{
    line.Empty();
    if (m_pFile == NULL)
        return 0;
    std::u16string units;
    bool any = false;
    unsigned char pair[2];
    // An odd last byte does not fill a pair and is dropped.
    while (fread(pair, 1, 2, m_pFile) == 2) {
        any = true;
        // Swapped, the bytes 00 41 give 0x0041, 'A'; unswapped, 41 00 give the same.
        const WCHAR unit = m_bByteSwapped ? static_cast<WCHAR>(pair[0] << 8 | pair[1])
                                          : static_cast<WCHAR>(pair[1] << 8 | pair[0]);
        units.push_back(unit);
        if (unit == u'\n')
            break;
    }
    if (!any)
        return 0;
    while (!units.empty() && (units.back() == u'\r' || units.back() == u'\n'))
        units.pop_back();
    line = CUString(units.data(), static_cast<int>(units.size()));
    return 1;
}

void CUnicodeTextFile::Close()
{
    if (m_pFile != NULL)
        fclose(m_pFile);
    m_pFile = NULL;
    m_nLength = 0;
}

int CUnicodeTextFile::Tell() const
{
    return m_pFile != NULL ? static_cast<int>(ftell(m_pFile)) : -1;
}
