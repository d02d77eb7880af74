// Element helpers of the collection templates. Code may specialise them for
// its own element type (SerializeElements especially, so that elements are
// archived field by field rather than as raw bytes).
#pragma once

#include "afx/archive.h"
#include "afx/coll_plex.h"
#include "afx/cstring.h"
#include "afx/exceptions.h"
#include "afx/object.h"

#include <cstring>
#include <new>
#include <type_traits>

// Elements start zero-filled, then default-constructed, so plain data reads 0.
template <class TYPE>
void AFXAPI ConstructElements(TYPE* pElements, int nCount)
{
    std::memset((void*)pElements, 0, (size_t)nCount * sizeof(TYPE));
    for (; nCount-- > 0; pElements++)
        ::new ((void*)pElements) TYPE;
}

template <class TYPE>
void AFXAPI DestructElements(TYPE* pElements, int nCount)
{
    for (; nCount-- > 0; pElements++)
        pElements->~TYPE();
}

template <class TYPE>
void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, int nCount)
{
    while (nCount-- > 0)
        *pDest++ = *pSrc++;
}

template <class TYPE, class ARG_TYPE>
BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

namespace afx_detail {

void SerializeRawBytes(CArchive& ar, void* pData, size_t nBytes);

template <class TYPE>
inline constexpr bool kRawSerializable =
    std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE> && !std::is_member_pointer_v<TYPE>;

} // namespace afx_detail

// The framework archives elements as their raw bytes. Only plain data is
// safe that way: pointers and classes with their own storage must come with
// a specialisation, otherwise archiving them raises CNotSupportedException.
template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, int nCount)
{
    if constexpr (afx_detail::kRawSerializable<TYPE>) {
        afx_detail::SerializeRawBytes(ar, (void*)pElements, (size_t)nCount * sizeof(TYPE));
    } else {
        (void)ar;
        (void)pElements;
        if (nCount > 0)
            AfxThrowNotSupportedException();
    }
}

template <>
void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, int nCount);
template <>
void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, int nCount);
