// Element archiving and string hashing shared by the collections.
#include "afx/coll_elements.h"
#include "afx/coll_hash.h"

namespace afx_detail {

// Archive Read and Write take 32-bit sizes; very large arrays go in pieces.
void SerializeRawBytes(CArchive& ar, void* pData, size_t nBytes)
{
    // A piece of this size fits a UINT: 0x90000000 bytes go as two full pieces and one of
    // 0x10000000.
    const size_t kChunk = 0x40000000;
    BYTE* p = static_cast<BYTE*>(pData);
    while (nBytes > 0) {
        const UINT n = (UINT)(nBytes < kChunk ? nBytes : kChunk);
        if (ar.IsStoring()) {
            ar.Write(p, n);
        } else if (ar.Read(p, n) != n) {
            // A short read throws, but the pieces read before it are already in the caller's
            // memory.
            AfxThrowArchiveException(CArchiveException::endOfFile);
        }
        p += n;
        nBytes -= n;
    }
}

} // namespace afx_detail

template <>
void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, int nCount)
{
    for (; nCount-- > 0; pElements++) {
        if (ar.IsStoring())
            ar << *pElements;
        else
            ar >> *pElements;
    }
}

// Loading overwrites the pointers without deleting the objects they held, so the caller must deal
// with those first.
template <>
void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, int nCount)
{
    for (; nCount-- > 0; pElements++) {
        if (ar.IsStoring())
            ar << *pElements;
        else
            ar >> *pElements;
    }
}

UINT AFXAPI AfxHashString(const char* key)
{
    UINT nHash = 0;
    // Multiplies by 33 and adds the character: "ab" gives 97 * 33 + 98 = 3299. The signed cast
    // gives the same hash where plain char is unsigned.
    while (*key != '\0')
        nHash = (nHash << 5) + nHash + (UINT)(int)(signed char)*key++;
    return nHash;
}
