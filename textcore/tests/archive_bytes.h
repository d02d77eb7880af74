// Archives in memory for the tests: the bytes a value stores, and a value
// loaded from given bytes.
#pragma once

#include "afx/archive.h"
#include "afx/exceptions.h"
#include "afx/file.h"

#include <string>
#include <vector>

template <class T>
std::string StoreBytes(const T& value)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << value;
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Raises what loading raises; the archive is dropped first.
template <class T>
void LoadBytes(const std::string& bytes, T& value)
{
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    try {
        ar >> value;
    } catch (CException*) {
        ar.Abort();
        throw;
    }
    ar.Close();
}

// The cause of the archive exception that loading raises, or -1 for none.
template <class T>
int LoadFailureCause(const std::string& bytes, T& value)
{
    try {
        LoadBytes(bytes, value);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}
