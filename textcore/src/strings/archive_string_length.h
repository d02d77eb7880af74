// The pieces of the archive forms that CUString and CAString share. The
// framework's length prefix of archived strings: one byte below 255; 0xFF and
// a 16-bit length below 0xFFFE; 0xFF, 0xFFFF and a 32-bit length otherwise.
// The 16-bit value 0xFFFE is the marker of UTF-16 text.
#pragma once

#include "afx/archive.h"
#include "textcore/stringprefix.h"
#include "win/types.h"

#include <string>

namespace textcore {

void WriteStringLength(CArchive& ar, DWORD length);

// Reads exactly nBytes or raises the end-of-file archive exception; what is
// allocated grows with what arrives (CArchive::ReadBytes).
std::string ReadTextBytes(CArchive& ar, size_t nBytes);

// What stands before an archived string's text (textcore/stringprefix.h),
// checked against the bytes the archive still has.
ArchivedStringHeader ReadStringHeader(CArchive& ar);

// SerializeElements of both string classes: each element in its own form.
template <class S>
void SerializeEach(CArchive& ar, S* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

} // namespace textcore
