// Archives in memory for the tests: the bytes that storing writes, and
// loading from given bytes.
#pragma once

#include "afx/archive.h"
#include "afx/file.h"

#include <vector>

using Bytes = std::vector<BYTE>;

// The two forms of an archived element count: 16 bits below 0xFFFF items,
// else 0xFFFF and 32 bits. prefix is what the count stores as.
struct CountForm {
    int count;
    Bytes prefix;
};

inline const std::vector<CountForm>& CountForms()
{
    static const std::vector<CountForm> forms{
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    return forms;
}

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
