// Archives in memory for the tests: the bytes that storing writes, and
// loading from given bytes.
#pragma once

#include "afx/archive.h"
#include "afx/file.h"

#include <vector>

using Bytes = std::vector<BYTE>;

template <typename Store>
Bytes StoredBytes(Store store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

template <typename Load>
void LoadFromBytes(Bytes bytes, Load load)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
    ar.Close();
}

// Little-endian pieces of an expected archive.
inline void PutDword(Bytes& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

inline void PutWord(Bytes& out, WORD value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}
