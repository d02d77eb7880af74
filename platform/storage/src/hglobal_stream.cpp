// Streams in memory: IStream over a global memory block, which grows as the
// stream is written and may outlive the stream for the caller.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "com_object.h"
#include "stream_seek.h"
#include "storage/stgapi.h"
#include "win/system.h"

namespace storage_detail {

namespace {

// The block and the stream's size are shared by a stream and its clones;
// each has a position of its own.
struct SharedBlock {
    // Handle of the block the streams read and write. Reserve may replace it, so it is fetched
    // from here at each use and not kept by a stream.
    HGLOBAL hGlobal = NULL;
    // Bytes that belong to the stream. GlobalSize of the block may be larger, because Reserve
    // grows with room to spare and SetSize never gives memory back.
    SIZE_T size = 0;
    BOOL bDeleteOnRelease = FALSE;
    // Streams sharing this record, starting at one for the first. Clone adds to it, and the stream
    // that brings it to zero deletes the record.
    ULONG users = 1;

    ~SharedBlock()
    {
        if (bDeleteOnRelease && hGlobal != NULL)
            GlobalFree(hGlobal);
    }

    // Grows the block to hold at least `needed` bytes; FALSE when memory is short.
    BOOL Reserve(SIZE_T needed)
    {
        const SIZE_T capacity = GlobalSize(hGlobal);
        if (needed <= capacity)
            return TRUE;
        // Grows by half plus 4096, so that a run of small writes does not reallocate each time.
        // With a capacity of 4096 and 5000 bytes needed, 4096 + 2048 + 4096 gives 10240; an empty
        // block asked for 100 bytes becomes 4096.
        const SIZE_T grown = std::max<SIZE_T>(needed, capacity + capacity / 2 + 4096);
        HGLOBAL h = GlobalReAlloc(hGlobal, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (h == NULL)
            return FALSE;
        // Stored only on success: after a failed GlobalReAlloc the old handle is still valid and
        // the stream keeps its content.
        hGlobal = h;
        return TRUE;
    }
};

// Reads and writes go through the shared block, so a change by one stream shows at once in its
// clones, size included. Only m_position is private to the object. The block is locked just for
// the length of a copy, which leaves Reserve free to move it between calls.
class MemoryStream final : public ComObject<IStream, IID_ISequentialStream, IID_IStream> {
public:
    MemoryStream(SharedBlock* block, ULONGLONG position) : m_block(block), m_position(position) {}
    ~MemoryStream() override
    {
        if (--m_block->users == 0)
            delete m_block;
    }

    HGLOBAL Block() const { return m_block->hGlobal; }

    // Reading at or past the end succeeds with a count of zero, and a short read is S_OK too, so
    // callers must look at pcbRead.
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        if (pcbRead)
            *pcbRead = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        // The comparison keeps the unsigned subtraction from wrapping when the position lies past
        // the end: with size 10 and position 25, available is 0. A clone that shrinks the stream
        // can cause this as well as a seek.
        const ULONGLONG available = m_position < m_block->size ? m_block->size - m_position : 0;
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(cb, available));
        if (count) {
            const auto* bytes = static_cast<const BYTE*>(GlobalLock(m_block->hGlobal));
            std::memcpy(pv, bytes + m_position, count);
            GlobalUnlock(m_block->hGlobal);
        }
        m_position += count;
        if (pcbRead)
            *pcbRead = count;
        return S_OK;
    }

    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        if (pcbWritten)
            *pcbWritten = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        // A write of nothing ends here, before the gap is filled, so it never lengthens the stream
        // even when the position is past the end.
        if (cb == 0)
            return S_OK;
        // With size 10, position 25 and 5 bytes to write, end is 30: bytes 10 to 24 are zeroed, 25
        // to 29 are written and the size becomes 30.
        const ULONGLONG end = m_position + cb;
        if (!m_block->Reserve(static_cast<SIZE_T>(end)))
            return STG_E_MEDIUMFULL;
        // Locked only after Reserve, since growing may move the block and change its handle.
        auto* bytes = static_cast<BYTE*>(GlobalLock(m_block->hGlobal));
        // A gap left by a seek past the end reads as zeros.
        if (m_position > m_block->size)
            std::memset(bytes + m_block->size, 0, static_cast<size_t>(m_position - m_block->size));
        std::memcpy(bytes + m_position, pv, cb);
        GlobalUnlock(m_block->hGlobal);
        m_position = end;
        // The larger of the two, so that overwriting bytes in the middle does not cut off what
        // follows them.
        m_block->size = std::max<SIZE_T>(m_block->size, static_cast<SIZE_T>(end));
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }

    STDMETHODIMP Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override
    {
        uint64_t target = 0;
        const HRESULT hr = StreamSeekTarget(dlibMove.QuadPart, dwOrigin, m_position, m_block->size, target);
        if (FAILED(hr))
            return hr;
        // Reached only for a valid target; a failed seek leaves both the position and
        // plibNewPosition as they were.
        m_position = target;
        if (plibNewPosition)
            plibNewPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHODIMP SetSize(ULARGE_INTEGER libNewSize) override
    {
        const SIZE_T size = static_cast<SIZE_T>(libNewSize.QuadPart);
        if (!m_block->Reserve(size))
            return STG_E_MEDIUMFULL;
        // The bytes between the old and new size must be cleared by hand: after an earlier shrink
        // they may still hold old data, which GMEM_ZEROINIT does not touch.
        if (size > m_block->size) {
            auto* bytes = static_cast<BYTE*>(GlobalLock(m_block->hGlobal));
            std::memset(bytes + m_block->size, 0, size - m_block->size);
            GlobalUnlock(m_block->hGlobal);
        }
        m_block->size = size;
        return S_OK;
    }

    STDMETHODIMP CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override
    {
        if (pcbRead)
            pcbRead->QuadPart = 0;
        if (pcbWritten)
            pcbWritten->QuadPart = 0;
        if (!pstm)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG available = m_position < m_block->size ? m_block->size - m_position : 0;
        // Fixed before the first write, so a clone that lengthens the block while it is being
        // copied to cannot keep the loop going.
        ULONGLONG left = std::min<ULONGLONG>(cb.QuadPart, available);
        // Through a buffer, so a target sharing this block (a clone) works.
        std::vector<BYTE> buffer;
        try {
            // At most 65536 bytes at a time: 150000 bytes go as 65536, 65536 and 18928. With
            // nothing left the buffer is empty and the loop does not run.
            buffer.resize(static_cast<size_t>(std::min<ULONGLONG>(left, 0x10000)));
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        while (left > 0) {
            ULONG got = 0;
            Read(buffer.data(), static_cast<ULONG>(std::min<ULONGLONG>(left, buffer.size())), &got);
            if (pcbRead)
                pcbRead->QuadPart += got;
            ULONG put = 0;
            // Read has already moved this stream's position, so after a failed write it stands
            // behind the bytes that were read, not those that were written.
            const HRESULT hr = pstm->Write(buffer.data(), got, &put);
            if (pcbWritten)
                pcbWritten->QuadPart += put;
            if (FAILED(hr))
                return hr;
            left -= got;
        }
        return S_OK;
    }

    // Memory has nothing to commit or revert.
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHODIMP Stat(STATSTG* pstatstg, DWORD) override
    {
        if (!pstatstg)
            return STG_E_INVALIDPOINTER;
        *pstatstg = STATSTG{};
        // The name stays null whatever flag was passed, so the caller has nothing to free.
        pstatstg->type = STGTY_STREAM;
        pstatstg->cbSize.QuadPart = m_block->size;
        pstatstg->grfMode = STGM_READWRITE;
        return S_OK;
    }

    STDMETHODIMP Clone(IStream** ppstm) override
    {
        if (!ppstm)
            return STG_E_INVALIDPOINTER;
        *ppstm = new (std::nothrow) MemoryStream(m_block, m_position);
        if (*ppstm == nullptr)
            return STG_E_INSUFFICIENTMEMORY;
        // Counted only once the clone exists, because the constructor does not count itself; a
        // failed allocation leaves the number right.
        ++m_block->users;
        return S_OK;
    }

private:
    SharedBlock* m_block;
    ULONGLONG m_position;
};

} // namespace

} // namespace storage_detail

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm)
{
    using namespace storage_detail;
    if (!ppstm)
        return E_INVALIDARG;
    *ppstm = nullptr;
    auto* block = new (std::nothrow) SharedBlock;
    if (block == nullptr)
        return E_OUTOFMEMORY;
    block->bDeleteOnRelease = fDeleteOnRelease;
    if (hGlobal == NULL) {
        // Starts with no bytes and size 0; the first write makes Reserve grow it.
        block->hGlobal = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (block->hGlobal == NULL) {
            delete block;
            return E_OUTOFMEMORY;
        }
    } else {
        block->hGlobal = hGlobal;
        // All of the given block counts as content, and GlobalSize may report more than the caller
        // once asked for.
        block->size = GlobalSize(hGlobal);
    }
    *ppstm = new (std::nothrow) MemoryStream(block, 0);
    if (*ppstm == nullptr) {
        delete block;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* pstm, HGLOBAL* phglobal)
{
    using storage_detail::MemoryStream;
    if (!phglobal)
        return E_INVALIDARG;
    *phglobal = NULL;
    // Accepts only streams made here; a null pointer or another IStream implementation gives null
    // and so E_INVALIDARG.
    auto* memory = dynamic_cast<MemoryStream*>(pstm);
    if (memory == nullptr)
        return E_INVALIDARG;
    *phglobal = memory->Block();
    // The handle still belongs to the stream, and a later write may replace it, so it is best
    // fetched after the last write. The block can be larger than the stream; Stat gives the true
    // length.
    return S_OK;
}
