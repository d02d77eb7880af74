// A COM stream over a byte string, for containers kept in a caller's stream.
#pragma once

#include <string>

#include "storage/objidl.h"

// The fields are public so that a test can preset the bytes and compare them afterwards.
class MemoryStream : public IStream {
public:
    std::string data;
    size_t pos = 0;
    // Set to make Stat fail, for testing callers that need it.
    bool failStat = false;
    // Starts at the test's own reference. Release never deletes, so a count back at 1 shows that
    // the code under test gave back all it took.
    ULONG refs = 1;

    STDMETHOD(QueryInterface)(REFIID, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; } // lives on the test's stack
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPos) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(CopyTo)(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    // Writes go straight into data, so there is nothing left to commit.
    STDMETHOD(Commit)(DWORD) override { return S_OK; }
    STDMETHOD(Revert)() override { return S_OK; }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Stat)(STATSTG* pstatstg, DWORD grfStatFlag) override;
    STDMETHOD(Clone)(IStream**) override { return E_NOTIMPL; }

    virtual ~MemoryStream() = default;
};
