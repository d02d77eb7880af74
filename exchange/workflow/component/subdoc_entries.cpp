/*
 * Moves a sub-document between the streams of a storage and the named entries of one compressed
 * file, in both directions. The table kSubDocEntries pairs stream and entry names and drives both
 * loops, and the entry whose name starts with '-' is the document itself. Other entries may be
 * absent and are skipped, but without the document the result is STG_E_FILENOTFOUND. Exceptions of
 * the file classes are turned into an HRESULT, so none of them leaves through the interface.
 */
#include "subdoc_entries.h"

#include <vector>

#include "afx/exceptions.h"
#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "textcore/zfile.h"

namespace workflow {

namespace {

constexpr DWORD kStreamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kStreamCreate = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
constexpr ULONG kBlock = 0x40000;

// Copies a storage stream into an open entry.
bool StreamToEntry(IStream* from, CZFile& to)
{
    std::vector<BYTE> block(kBlock);
    // A block shorter than kBlock marks the end. If the length is an exact multiple of kBlock, one
    // more read returns 0 bytes and ends the loop.
    for (;;) {
        ULONG got = 0;
        if (FAILED(from->Read(block.data(), kBlock, &got)))
            return false;
        if (got > 0)
            to.Write(block.data(), got);
        if (got < kBlock)
            return true;
    }
}

// Copies an open entry into a storage stream.
bool EntryToStream(CZFile& from, IStream* to)
{
    std::vector<BYTE> block(kBlock);
    for (;;) {
        const UINT got = from.Read(block.data(), kBlock);
        ULONG put = 0;
        // A short write counts as a failure even when the call itself succeeds.
        if (got > 0 && (FAILED(to->Write(block.data(), got, &put)) || put != got))
            return false;
        if (got < kBlock)
            return true;
    }
}

HRESULT FailureOf(CException* e)
{
    // Frees the exception object, so the caller must not use it afterwards.
    e->Delete();
    return STG_E_READFAULT;
}

} // namespace

HRESULT WriteDocumentFile(IStorage* subDocument, const char* path, IStream* target)
{
    bool first = true;
    bool wroteDocument = false;
    for (const SubDocEntry& entry : kSubDocEntries) {
        IStream* from = nullptr;
        if (FAILED(subDocument->OpenStream(entry.stream, nullptr, kStreamRead, 0, &from)) || from == nullptr)
            continue;
        // The first entry starts the file; the others join it.
        const UINT flags = CFile::modeWrite | (first ? CFile::modeCreate : 0);
        CZFile to(entry.entry, static_cast<const char*>(NULL));
        bool copied = false;
        try {
            const BOOL opened = target != nullptr ? to.OpenStream(path, flags, target) : to.Open(path, flags);
            copied = opened && StreamToEntry(from, to);
            if (copied)
                to.Close();
            else if (opened)
                to.Abort();
        } catch (CException* e) {
            from->Release();
            return FailureOf(e);
        }
        from->Release();
        if (!copied)
            return STG_E_WRITEFAULT;
        // Cleared only after an entry was written, so skipped streams do not stop the first
        // present one from creating the file.
        first = false;
        wroteDocument = entry.entry[0] == '-';
    }
    return wroteDocument ? S_OK : STG_E_FILENOTFOUND;
}

HRESULT ReadDocumentFile(IStream* source, IStorage* subDocument)
{
    // A file without its document changes nothing of the sub-document.
    try {
        // Opened once just to see that the document is there, before any stream is created over an
        // existing one.
        CZFile document("-", "m");
        if (!document.OpenStream("", CFile::modeRead, source))
            return STG_E_FILENOTFOUND;
        document.Close();
    } catch (CException* e) {
        return FailureOf(e);
    }
    for (const SubDocEntry& entry : kSubDocEntries) {
        const bool isDocument = entry.entry[0] == '-';
        LARGE_INTEGER start{};
        // The earlier opening has moved the shared read position, so each entry search starts
        // again from the beginning.
        source->Seek(start, STREAM_SEEK_SET, nullptr);
        CZFile from(entry.entry, "m");
        try {
            if (!from.OpenStream("", CFile::modeRead, source)) {
                if (isDocument)
                    return STG_E_FILENOTFOUND;
                continue;
            }
            IStream* to = nullptr;
            if (FAILED(subDocument->CreateStream(entry.stream, kStreamCreate, 0, 0, &to)) || to == nullptr)
                return STG_E_WRITEFAULT;
            const bool copied = EntryToStream(from, to);
            to->Release();
            from.Close();
            if (!copied)
                return STG_E_WRITEFAULT;
        } catch (CException* e) {
            return FailureOf(e);
        }
    }
    return S_OK;
}

} // namespace workflow
