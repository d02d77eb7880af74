/*
 * Serves IStream calls from the byte vector held in a stream element. Reads, writes and size
 * changes work straight on m_element->bytes, so clones of a stream see each other's changes at
 * once, while each object keeps its own position and mode. Calls that touch the element first ask
 * IsLive, then check the mode where reading or writing is involved, and answer STG_E_REVERTED once
 * the element is detached or the scope is no longer live. Changes mark the shared scope dirty, and
 * Commit is passed on to that scope.
 */
#include "stream_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "com_object.h"
#include "stream_seek.h"
#include "mode_flags.h"
#include "stat_fill.h"

namespace storage_detail {

namespace {

// Version 3 files keep stream sizes in 32 bits.
constexpr uint64_t kMaxStreamSize = 0xFFFFFFFFull;

class StreamObject final : public ComObject<IStream, IID_ISequentialStream, IID_IStream> {
public:
    StreamObject(std::shared_ptr<Scope> scope, ElementPtr element, DWORD mode, uint64_t position)
        : m_scope(std::move(scope)), m_element(std::move(element)), m_mode(mode), m_position(position)
    {
        // Goes through the member because the parameter has already been moved from. Each object
        // counts once, clones included, and the destructor takes its count back while m_element
        // still holds the element.
        ++m_element->openCount;
    }
    virtual ~StreamObject() { --m_element->openCount; }

    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        if (pcbRead)
            *pcbRead = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        if (!IsLive())
            return STG_E_REVERTED;
        if (!CanRead(m_mode))
            return STG_E_ACCESSDENIED;
        const std::vector<uint8_t>& bytes = m_element->bytes;
        const uint64_t available = m_position < bytes.size() ? bytes.size() - m_position : 0;
        // With 10 bytes, position 8 and cb 5, available is 2 and the position ends at 10. At or
        // past the end count is 0 and the result is still S_OK, so callers must look at pcbRead.
        const ULONG count = static_cast<ULONG>(std::min<uint64_t>(cb, available));
        if (count)
            std::memcpy(pv, bytes.data() + m_position, count);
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
        if (!IsLive())
            return STG_E_REVERTED;
        if (!CanWrite(m_mode))
            return STG_E_ACCESSDENIED;
        if (cb == 0)
            return S_OK;
        // Cannot wrap, as Seek keeps the position within the int64 range and cb has 32 bits. The
        // limit is tested before the resize, so a refused write leaves bytes and position as they
        // were.
        const uint64_t end = m_position + cb;
        if (end > kMaxStreamSize)
            return STG_E_MEDIUMFULL;
        std::vector<uint8_t>& bytes = m_element->bytes;
        try {
            if (end > bytes.size())
                bytes.resize(static_cast<size_t>(end), 0); // a gap after a seek past the end reads as zeros
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        std::memcpy(bytes.data() + m_position, pv, cb);
        m_position = end;
        m_scope->MarkDirty();
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }

    STDMETHODIMP Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override
    {
        if (!IsLive())
            return STG_E_REVERTED;
        uint64_t target = 0;
        // The position may land past the end but not before the start: with 100 bytes, +10 from
        // the end gives 110, while -101 is refused and the position stays.
        const HRESULT hr = StreamSeekTarget(dlibMove.QuadPart, dwOrigin, m_position, m_element->bytes.size(), target);
        if (FAILED(hr))
            return hr;
        m_position = target;
        if (plibNewPosition)
            plibNewPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHODIMP SetSize(ULARGE_INTEGER libNewSize) override
    {
        if (!IsLive())
            return STG_E_REVERTED;
        if (!CanWrite(m_mode))
            return STG_E_ACCESSDENIED;
        if (libNewSize.QuadPart > kMaxStreamSize)
            return STG_E_MEDIUMFULL;
        try {
            // The position is left alone, even when it now lies past the new end.
            m_element->bytes.resize(static_cast<size_t>(libNewSize.QuadPart), 0);
            // Gives memory back only after a large cut: at size 1000 the limit is 6096, so a
            // capacity of 100000 is shrunk and one of 5000 is kept.
            if (m_element->bytes.capacity() > 2 * m_element->bytes.size() + 4096)
                m_element->bytes.shrink_to_fit();
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        m_scope->MarkDirty();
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
        uint64_t left = cb.QuadPart;
        std::vector<uint8_t> block;
        try {
            block.resize(std::min<uint64_t>(left, 0x10000));
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        // Through a buffer, so a target that is this very stream (a clone) works.
        while (left > 0) {
            ULONG got = 0;
            HRESULT hr = Read(block.data(), static_cast<ULONG>(std::min<uint64_t>(left, block.size())), &got);
            if (FAILED(hr))
                return hr;
            // An empty read means the end of the stream, so cb may ask for more than there is.
            if (got == 0)
                break;
            if (pcbRead)
                pcbRead->QuadPart += got;
            ULONG put = 0;
            hr = pstm->Write(block.data(), got, &put);
            if (pcbWritten)
                pcbWritten->QuadPart += put;
            // The source position has already moved by got, so after a failed write it can be
            // ahead of what the target took.
            if (FAILED(hr))
                return hr;
            left -= got;
        }
        return S_OK;
    }

    STDMETHODIMP Commit(DWORD) override { return m_scope->CommitDirect(); }

    // A stream has no transaction of its own.
    STDMETHODIMP Revert() override { return IsLive() ? S_OK : STG_E_REVERTED; }

    // Region locks are not offered by compound-file streams.
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHODIMP Stat(STATSTG* pstatstg, DWORD grfStatFlag) override
    {
        if (!pstatstg)
            return STG_E_INVALIDPOINTER;
        if (!IsLive())
            return STG_E_REVERTED;
        return FillStat(*pstatstg, *m_element, m_element->name, m_mode, grfStatFlag);
    }

    // The clone starts at the current position; seeking in one later does not move the other.
    STDMETHODIMP Clone(IStream** ppstm) override
    {
        if (!ppstm)
            return STG_E_INVALIDPOINTER;
        *ppstm = nullptr;
        if (!IsLive())
            return STG_E_REVERTED;
        *ppstm = new (std::nothrow) StreamObject(m_scope, m_element, m_mode, m_position);
        return *ppstm ? S_OK : STG_E_INSUFFICIENTMEMORY;
    }

private:
    bool IsLive() const { return !m_element->detached && m_scope->IsLive(); }

    std::shared_ptr<Scope> m_scope;
    ElementPtr m_element;
    DWORD m_mode;
    uint64_t m_position;
};

} // namespace

// ppstm must not be null, as it is written unchecked. grfMode is kept as given and later decides
// what Read, Write and SetSize allow.
HRESULT OpenStreamObject(std::shared_ptr<Scope> scope, ElementPtr element, DWORD grfMode, IStream** ppstm)
{
    *ppstm = new (std::nothrow) StreamObject(std::move(scope), std::move(element), grfMode, 0);
    return *ppstm ? S_OK : STG_E_INSUFFICIENTMEMORY;
}

} // namespace storage_detail
