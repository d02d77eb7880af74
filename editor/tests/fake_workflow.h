// A stand-in for the workflow component: a container of named
// sub-documents, each handed out as the same translation document file,
// that records what the editor asked of it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx/cstring.h"
#include "exchange/workflowcomponent.h"
#include "fake_component.h"
#include "storage/stgapi.h"
#include "textcore/ustring.h"

namespace editortest {

// Serves the workflow component's calls from what the test sets: m_names gives the count and the
// names, and m_documentFile the bytes behind each stream. A sub-document leaves either as a stream
// over those bytes or as a short text file written at the caller's path. A stream that comes back
// is read whole into m_putBack, so a test can examine what the editor saved. Opening and saving
// the container and getting and putting streams each add a line to m_calls; counting, describing
// and writing do not.
class FakeWorkflow : public CFakeTableComponent<IK63WorkflowComponent, IID_IK63WorkflowComponent> {
public:
    static constexpr CLSID kClsid = {0x4B7E9C01, 0x2A6D, 0x4E3F, {0xB1, 0x58, 0x09, 0xC4, 0x7A, 0x33, 0xE6, 0x12}};

    FakeWorkflow() : CFakeTableComponent("TTD.TTDObj", kClsid) {}

    // Filled by the test.
    std::vector<std::string> m_names;
    std::string m_documentFile; // what every sub-document's stream holds
    // What the editor asked, one line a call; the bytes put back.
    std::vector<std::string> m_calls;
    std::string m_putBack;
    std::string m_written;
    // With m_written, tells of the latest WriteSubDocument call; -1 means there has been none.
    LONG m_nIndex = -1;

    STDMETHODIMP OpenContainer(BSTR path, LONG* result) override
    {
        m_calls.push_back("open " + Narrow(path));
        *result = 1;
        return S_OK;
    }
    STDMETHODIMP SaveContainer(BSTR path, LONG* result) override
    {
        m_calls.push_back("save " + Narrow(path));
        *result = 1;
        return S_OK;
    }
    STDMETHODIMP SubDocumentCount(LONG*, LONG* count) override
    {
        *count = static_cast<LONG>(m_names.size());
        return S_OK;
    }
    // Indexes count from 0 and must be below the count from SubDocumentCount: at() throws for one
    // outside the list. The name is a newly allocated BSTR that the caller has to free.
    STDMETHODIMP DescribeSubDocument(LONG index, LONG*, BSTR* name, LONG*, LONG*, LONG* result) override
    {
        *name = CString(m_names.at(static_cast<size_t>(index)).c_str()).AllocSysString();
        *result = 1;
        return S_OK;
    }
    STDMETHODIMP WriteSubDocument(LONG index, BSTR path, LONG* result) override
    {
        m_nIndex = index;
        m_written = Narrow(path);
        std::ofstream(m_written) << "sub-document\n";
        *result = 1;
        return S_OK;
    }
    STDMETHODIMP GetSubDocumentStream(LONG index, IUnknown** stream, LONG* result) override
    {
        m_calls.push_back("get " + std::to_string(index));
        // The file is read again at each call, in binary so that no byte is translated on the way.
        std::ifstream file(m_documentFile, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        const std::string text = bytes.str();
        IStream* memory = nullptr;
        // TRUE ties the memory block to the stream, which frees it at its last release. The
        // reference made here is passed to the caller, so there is no Release in this method.
        CreateStreamOnHGlobal(NULL, TRUE, &memory);
        memory->Write(text.data(), static_cast<ULONG>(text.size()), nullptr);
        // Writing leaves the seek pointer at the end; without going back to the start, the
        // caller's first read would find nothing.
        LARGE_INTEGER start{};
        memory->Seek(start, STREAM_SEEK_SET, nullptr);
        *stream = memory;
        *result = 1;
        return S_OK;
    }
    STDMETHODIMP PutSubDocumentStream(LONG index, IUnknown* stream, LONG* result) override
    {
        m_calls.push_back("put " + std::to_string(index));
        IStream* source = nullptr;
        // The query adds a reference of its own, given back by the Release below; the caller's
        // reference is left alone.
        stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&source));
        LARGE_INTEGER start{};
        // Whoever filled the stream may have left its pointer at the end, so reading starts from a
        // known place.
        source->Seek(start, STREAM_SEEK_SET, nullptr);
        m_putBack.clear();
        char block[4096];
        // Appends the count that was read, not the block size: 10000 bytes arriving in full blocks
        // add 4096, 4096 and 1808, and a read of zero bytes ends the loop.
        for (ULONG got = 0; source->Read(block, sizeof block, &got) == S_OK && got > 0;)
            m_putBack.append(block, got);
        source->Release();
        *result = 1;
        return S_OK;
    }

private:
    static std::string Narrow(BSTR text) { return std::string(static_cast<const char*>(CString(text))); }
};

} // namespace editortest
