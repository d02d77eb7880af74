// The bytes of one skeleton stream, read whole, and the archive forms of its
// records. Every length and count is checked against the bytes that are
// left, so a damaged or hostile skeleton ends in an end-of-file archive
// exception and never in a huge allocation.
#pragma once

#include <string>
#include <vector>

#include "afx/coll_typed.h"
#include "afx/cstring.h"
#include "win/types.h"

class CSklStream {
public:
    CSklStream(std::vector<BYTE> bytes, CString path) : m_bytes(std::move(bytes)), m_strPath(std::move(path)) {}

    size_t Size() const { return m_bytes.size(); }
    size_t Left() const { return m_bytes.size() - m_pos; }
    void Rewind() { m_pos = 0; }

    // Up to n bytes; fewer at the end.
    size_t ReadSome(void* out, size_t n);
    BYTE ReadByte();
    WORD ReadWord();
    DWORD ReadDword();
    double ReadDouble();
    // A count whose entries take at least minBytes each.
    DWORD ReadCount(size_t minBytes);
    CString ReadString();
    void ReadStringList(CStringList& list);

private:
    void Need(size_t n) const;

    std::vector<BYTE> m_bytes;
    size_t m_pos = 0;
    CString m_strPath;
};
