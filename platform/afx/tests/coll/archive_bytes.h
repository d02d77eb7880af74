// Archiving an object into bytes and back, for the collection tests.
#pragma once

#include "afx/archive.h"
#include "afx/file.h"

#include <vector>

// Serializes an object through a CArchive over a CMemFile, closing the archive before the stored
// bytes are measured and read back, and loads from a by-value copy of the bytes that outlives the
// file laid over it.
inline std::vector<BYTE> StoreToBytes(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

inline void LoadFromBytes(CObject& object, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    ar.Close();
}
