// Containers assembled by hand, independently of the writer under test:
// zlib's own one-shot deflate at the container's settings, its crc32, and
// the framing written byte by byte. Also files and paths of the test folder.
#pragma once

#include <string>

#include "afx/file.h"
#include "win/types.h"

// Files the tests write a container into.
const UINT kCreateWrite = CFile::modeCreate | CFile::modeWrite;

// The zlib stream zlib itself makes at level 1, window 15, memory level 8.
std::string ZlibLevel1(const std::string& plain);
DWORD Crc32(const std::string& plain);
std::string Le32(DWORD value);

// A container built entry by entry.
class ContainerBuilder {
public:
    ContainerBuilder();
    // A finished entry holding plain.
    ContainerBuilder& Entry(const std::string& name, const std::string& plain);
    // An entry with the given compressed bytes and CRC, right or wrong.
    ContainerBuilder& RawEntry(const std::string& name, const std::string& compressed, DWORD crc);
    // Any bytes at all.
    ContainerBuilder& Raw(const std::string& bytes);
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Data that deflate shrinks, and data it cannot.
std::string TextLike(size_t size);
std::string NoiseLike(size_t size, unsigned seed = 1);

// A fresh folder for the running test, named after it.
std::string TestFolder();
std::string TestPath(const std::string& name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Files of the folder whose names start with prefix (left-over new containers).
int CountFilesStartingWith(const std::string& folder, const std::string& prefix);
