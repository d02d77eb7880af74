// Archives over the two kinds of file an archive meets: one that lends its
// memory (CMemFile) and one that does not, so the archive keeps a buffer of
// its own (like the suite's container files, which cannot seek either).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx/afx.h"

using Bytes = std::vector<BYTE>;

// A memory file that offers no direct buffer and ignores seeks.
class CSequentialFile : public CMemFile {
public:
    UINT GetBufferPtr(UINT, UINT, void**, void**) override { return 0; }
    LONG Seek(LONG, UINT) override { return 0; }
};

enum class FileKind { Direct, OwnBuffer };

inline std::string FileKindName(const testing::TestParamInfo<FileKind>& info)
{
    return info.param == FileKind::Direct ? "Direct" : "OwnBuffer";
}

class ArchiveTest : public testing::TestWithParam<FileKind> {
protected:
    static constexpr int kSmallBuffer = 128; // small, so tests cross buffer ends

    std::unique_ptr<CMemFile> NewFile() const
    {
        if (GetParam() == FileKind::Direct)
            return std::make_unique<CMemFile>();
        return std::make_unique<CSequentialFile>();
    }

    Bytes Store(const std::function<void(CArchive&)>& write) const
    {
        auto file = NewFile();
        {
            CArchive ar(file.get(), CArchive::store, kSmallBuffer);
            write(ar);
            ar.Close();
        }
        Bytes bytes(file->GetLength());
        file->CMemFile::Seek(0, CFile::begin);
        file->Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }

    void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) const
    {
        auto file = NewFile();
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file->CMemFile::Seek(0, CFile::begin);
        CArchive ar(file.get(), CArchive::load, kSmallBuffer);
        read(ar);
    }
};

// The cause of the CArchiveException that action raises, or -1.
inline int ArchiveCause(const std::function<void()>& action)
{
    try {
        action();
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

inline Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
