// The framework's length prefix of archived strings, shared by CUString and
// CAString: one byte below 255; 0xFF and a 16-bit length below 0xFFFE;
// 0xFF, 0xFFFF and a 32-bit length otherwise. The 16-bit value 0xFFFE is the
// marker of UTF-16 text.
#pragma once

#include "afx/archive.h"
#include "win/types.h"

namespace textcore {

struct StringLengthPrefix {
    bool unicodeMarker = false;
    DWORD length = 0;
};

void WriteStringLength(CArchive& ar, DWORD length);
StringLengthPrefix ReadStringLength(CArchive& ar);

// Reads exactly nBytes or raises the end-of-file archive exception.
void ReadExactly(CArchive& ar, void* buffer, size_t nBytes);

} // namespace textcore
