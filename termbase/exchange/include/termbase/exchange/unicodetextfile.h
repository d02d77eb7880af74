// The line reader of the termbase's imports: UTF-16 after a byte-order mark
// (either byte order), ANSI text otherwise; lines without their line ends.
#pragma once

#include <cstdio>

#include "afx/cstring.h"
#include "textcore/ustring.h"

class CUnicodeTextFile {
public:
    CUnicodeTextFile();
    ~CUnicodeTextFile();
    CUnicodeTextFile(const CUnicodeTextFile&) = delete;
    CUnicodeTextFile& operator=(const CUnicodeTextFile&) = delete;

    // The mode must contain "r". 1 opened, 0 not.
    int Open(LPCSTR lpszPath, LPCSTR lpszMode);
    // 1 a line was delivered (possibly empty), 0 at the end of the file.
    // A line is delivered whole, however long.
    int ReadLine(CString& line);
    int ReadLine(CUString& line);
    void Close();
    int Tell() const;
    int IsUnicode() const { return m_bUnicode; }
    int IsByteSwapped() const { return m_bByteSwapped; }
    int GetLength() const { return m_nLength; }

private:
    FILE* m_pFile;
    int m_nLength;
    int m_bUnicode;
    int m_bByteSwapped;
};
