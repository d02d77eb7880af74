// Opening, finishing and abandoning a container for writing. The old
// container is only read; the new one is built beside it (a file in the same
// folder, or memory for a caller's stream) and replaces it in ZStreamClose.
#include "zstream_handle.h"
#include "zstream_target.h"
#include "streamfile.h"

#include "win/errors.h"

namespace {

// Copies what is left of the old container behind the new entries.
void CarryRestOfOld(ZStream& z)
{
    for (;;) {
        UINT n = ZReadFull(z.pOld.get(), z.buffer, kZBufferSize);
        if (n == 0)
            break;
        z.pFile->Write(z.buffer, n);
    }
    z.bCarryOld = FALSE;
}

// The caller's stream receives the new container from its start, and ends with it.
void WriteToStream(ZStream& z)
{
    CFile* pStream = z.pOld.get();
    CFile* pNew = z.pFile.get();
    const DWORD dwLength = pNew->GetLength();
    pNew->SeekToBegin();
    pStream->SeekToBegin();
    for (;;) {
        UINT n = pNew->Read(z.buffer, kZBufferSize);
        if (n == 0)
            break;
        pStream->Write(z.buffer, n);
    }
    pStream->SetLength(dwLength);
}

} // namespace

ZStream* ZStreamOpen(const char* path, UINT flags)
{
    std::unique_ptr<ZStream> z = NewZStream();
    if (!z || !path)
        return NULL;
    z->bWriter = TRUE;
    z->bCreate = (flags & CFile::modeCreate) != 0;

    // The old container is opened with the access a save needs (so a file the
    // user may not change is refused) and its sharing, but never truncated.
    const UINT oldFlags = (flags & ~(3u | CFile::modeCreate)) | (z->bCreate ? CFile::modeWrite : CFile::modeReadWrite);
    std::unique_ptr<CFile> pOld(new CFile);
    if (pOld->Open(path, oldFlags))
        z->pOld = std::move(pOld);
    else if (!z->bCreate || GetLastError() != ERROR_FILE_NOT_FOUND)
        return NULL;
    if (!z->bCreate) {
        if (!ZReadSignature(z->pOld.get()))
            return NULL;
        z->bCarryOld = TRUE;
    }

    z->strTarget = ZTargetOf(path);
    if (!ZCreateNewContainerFile(*z))
        return NULL;
    z->pFile->Write(kZSignature, sizeof kZSignature);
    return z.release();
}

ZStream* ZStreamOpenStream(const char* /*name*/, IStream* stream, UINT flags)
{
    std::unique_ptr<ZStream> z = NewZStream();
    if (!z || !stream || !PrepareStream(stream))
        return NULL;
    z->bWriter = TRUE;
    z->bCreate = (flags & CFile::modeCreate) != 0;
    z->pOld.reset(new CStreamFile(stream));
    z->bOnStream = TRUE;
    if (!z->bCreate) {
        if (!ZReadSignature(z->pOld.get()))
            return NULL;
        z->bCarryOld = TRUE;
    }
    z->pFile.reset(new CMemFile(0x10000));
    z->pFile->Write(kZSignature, sizeof kZSignature);
    return z.release();
}

int ZStreamClose(ZStream* z)
{
    if (!z || !z->bWriter)
        return ZSTREAM_E_NOENTRY;
    std::unique_ptr<ZStream> owner(z);
    if (z->nFailure)
        return ZSTREAM_E_NOENTRY;
    if (z->nEntryState) {
        if (int r = ZStreamCloseEntry(z))
            return r;
    }
    if (z->bCarryOld)
        CarryRestOfOld(*z);
    if (z->bOnStream)
        WriteToStream(*z);
    else
        ZReplaceTarget(*z);
    return ZSTREAM_OK;
}

int ZStreamAbort(ZStream* z)
{
    if (!z)
        return ZSTREAM_E_NOENTRY;
    delete z;
    return ZSTREAM_OK;
}
