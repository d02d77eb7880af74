// A framework file over a caller's COM stream, for containers kept in a
// stream. The stream stays the caller's: it is neither AddRef'd nor
// released, and closing only lets go of it.
#pragma once

#include "afx/file.h"
#include "storage/objidl.h"

// Asks the stream for its status and rewinds it: FALSE when either fails.
BOOL PrepareStream(IStream* stream);

class CStreamFile : public CFile {
public:
    explicit CStreamFile(IStream* pStream);
    ~CStreamFile() override;

    DWORD GetPosition() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    // Also moves the position to the new end, as the disk file does.
    void SetLength(DWORD dwNewLen) override;
    DWORD GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Abort() override;
    void Close() override;

private:
    [[noreturn]] void ThrowStreamError(HRESULT hr) const;

    IStream* m_lpStream;
};
