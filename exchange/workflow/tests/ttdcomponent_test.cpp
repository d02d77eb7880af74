// The workflow component as the editor reaches it: created by its class
// name once registered, it lists a container's sub-documents, hands one out
// as a translation document's file, takes it back changed and saves.
#include <gtest/gtest.h>

#include "com/com.h"
#include "exchange/ttdcontainer.h"
#include "exchange/workflowcomponent.h"
#include "storage/stgapi.h"
#include "regsvr_run.h"
#include "ttd_test_files.h"
#include "win/oleauto.h"

namespace {

using namespace ttdtest;

// Empty switches register the library and "/u" takes the registration away again.
int Regsvr(const char* switches)
{
    return RunRegsvr(K63_REGSVR, K63WORKFLOW_LIBRARY, switches);
}

class TTDComponent : public testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first, because CLSIDFromProgID finds the class through it.
        ASSERT_EQ(0, Regsvr(""));
        CoInitialize(NULL);
        CLSID clsid{};
        ASSERT_EQ(S_OK, CLSIDFromProgID(u"TTD.TTDObj", &clsid));
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IK63WorkflowComponent,
                                         reinterpret_cast<void**>(&m_component)));
        m_container = TestPath("job.ttd");
        // The container object lives until SetUp returns. Its destructor commits and closes the
        // file, so the test bodies find both sub-documents on disk and can open the file for
        // writing.
        CTTDContainer ttd;
        ASSERT_EQ(1, ttd.AddTTDSubDocument("first", SaveDocument("a.duv", "first document", "first skeleton").c_str(),
                                           m_container.c_str()));
        ASSERT_EQ(1, ttd.AddTTDSubDocument("second", SaveDocument("b.duv", "second document").c_str(),
                                           m_container.c_str()));
    }
    void TearDown() override
    {
        // Tests that let the component go early set the pointer to null, so it isn't released
        // twice.
        if (m_component != nullptr)
            m_component->Release();
        // The order matters: the component is released, then its idle library unloaded, then COM
        // closed, and the registration removed last.
        CoFreeUnusedLibraries();
        CoUninitialize();
        Regsvr("/u");
    }

    // Returns the component's own result, 1 for success, or -1 when the HRESULT is a failure, so
    // one number tells both.
    LONG Open(const std::string& path)
    {
        BSTR wide = CString(path.c_str()).AllocSysString();
        LONG result = 0;
        const HRESULT hr = m_component->OpenContainer(wide, &result);
        SysFreeString(wide);
        return SUCCEEDED(hr) ? result : -1;
    }

    // The names in the order the component lists them.
    std::vector<std::string> Names()
    {
        LONG unused = 0, count = 0;
        m_component->SubDocumentCount(&unused, &count);
        std::vector<std::string> names;
        for (LONG i = 0; i < count; ++i) {
            LONG a = 0, b = 0, c = 0, result = 0;
            BSTR name = nullptr;
            EXPECT_EQ(S_OK, m_component->DescribeSubDocument(i, &a, &name, &b, &c, &result));
            // CString narrows the wide name for comparison, and the BSTR still has to be freed by
            // this caller.
            names.emplace_back(static_cast<const char*>(CString(name)));
            SysFreeString(name);
        }
        return names;
    }

    // Looks the index up by name, so the tests don't depend on the order in which the storage
    // lists its elements. A name that isn't there gives -1, which the component refuses as an
    // index.
    LONG IndexOf(const std::string& name)
    {
        const std::vector<std::string> names = Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<LONG>(i);
        return -1;
    }

    IK63WorkflowComponent* m_component = nullptr;
    std::string m_container;
};

std::string ReadEntry(IStream* stream, const char* entry)
{
    // Rewinds first, as an earlier read or write may have left the position anywhere.
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    CZFile file(entry, "m");
    if (!file.OpenStream("", CFile::modeRead, stream))
        return "<none>";
    // One read of up to 256 bytes is enough for the short test texts; the string is then cut to
    // the number of bytes read.
    std::string bytes(256, '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    file.Close();
    return bytes;
}

// Takes one sub-document through the whole round: out as a stream, changed, put back, saved, and
// read from disk by a separate reader.
TEST_F(TTDComponent, ASubDocumentChangedThroughItsStreamIsSavedAndTheOtherStaysByteForByte)
{
    ASSERT_EQ(1, Open(m_container));
    ASSERT_EQ(2u, Names().size());
    const LONG second = IndexOf("second");
    ASSERT_GE(second, 0);

    IUnknown* handedOut = nullptr;
    LONG result = 0;
    ASSERT_EQ(S_OK, m_component->GetSubDocumentStream(second, &handedOut, &result));
    IStream* stream = nullptr;
    // QueryInterface adds a reference of its own, so the handed-out pointer can be released at
    // once and the stream lives on.
    ASSERT_EQ(S_OK, handedOut->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)));
    handedOut->Release();
    EXPECT_EQ("second document", ReadEntry(stream, "-"));

    // The editor writes the document entry over the stream it was given.
    {
        LARGE_INTEGER start{};
        // ReadEntry moved the position, and the new document has to start at the first byte.
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        CZFile file;
        ASSERT_TRUE(file.OpenStream(m_container.c_str(), CFile::modeCreate | CFile::modeWrite, stream));
        file.Write("changed", 7);
        file.Close();
    }
    ASSERT_EQ(S_OK, m_component->PutSubDocumentStream(second, stream, &result));
    stream->Release();
    BSTR path = CString(m_container.c_str()).AllocSysString();
    // The path is the one already open, so this commits in place instead of copying to a new file.
    EXPECT_EQ(S_OK, m_component->SaveContainer(path, &result));
    SysFreeString(path);
    // Releasing the component closes the container, so that ReadBack opens the file with nobody
    // else holding it.
    m_component->Release();
    m_component = nullptr;

    EXPECT_EQ("changed", ReadBack(m_container, "second", "-"));
    // The first sub-document was never opened for writing, so both its entries must come through
    // the commit unchanged.
    EXPECT_EQ("first document", ReadBack(m_container, "first", "-"));
    EXPECT_EQ("first skeleton", ReadBack(m_container, "first", "skl"));
}

// Checks the way out to a disk file: the result must hold the document and the skeleton as
// separate entries.
TEST_F(TTDComponent, ASubDocumentIsWrittenAsATranslationDocumentWithItsSkeleton)
{
    ASSERT_EQ(1, Open(m_container));
    const std::string copy = TestPath("copy.duv");
    BSTR path = CString(copy.c_str()).AllocSysString();
    LONG result = 0;
    EXPECT_EQ(S_OK, m_component->WriteSubDocument(IndexOf("first"), path, &result));
    SysFreeString(path);
    EXPECT_EQ(1, result);
    for (const auto& [entry, expected] : {std::pair{"-", "first document"}, std::pair{"skl", "first skeleton"}}) {
        CZFile file(entry, "m");
        ASSERT_TRUE(file.Open(copy.c_str(), CFile::modeRead)) << entry;
        char text[64] = {0};
        // The string is built from the number of bytes read, so extra bytes in an entry would fail
        // the comparison as well.
        EXPECT_EQ(expected, std::string(text, file.Read(text, sizeof text)));
    }
}

// Goes through the refusals: a file of another kind, a missing file, an index out of range and a
// stream with no document in it.
TEST_F(TTDComponent, WhatIsNoContainerOrNoSubDocumentFailsAndChangesNothing)
{
    const std::string plain = TestPath("plain.ttd");
    WriteBytes(plain, "not a compound file");
    EXPECT_EQ(-1, Open(plain));
    EXPECT_EQ(-1, Open(TestPath("missing.ttd")));
    // After the failed opens no names are listed, and the count is 0.
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ("not a compound file", ReadBytes(plain));

    ASSERT_EQ(1, Open(m_container));
    IUnknown* stream = nullptr;
    LONG result = 0;
    // With two sub-documents the valid indexes are 0 and 1, so 7 is refused before a storage is
    // opened.
    EXPECT_TRUE(FAILED(m_component->GetSubDocumentStream(7, &stream, &result)));
    EXPECT_EQ(nullptr, stream);
    // A stream without a document puts nothing back.
    IStream* empty = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(NULL, TRUE, &empty));
    EXPECT_TRUE(FAILED(m_component->PutSubDocumentStream(IndexOf("first"), empty, &result)));
    empty->Release();
    BSTR path = CString(m_container.c_str()).AllocSysString();
    // Saving after the refused stream is the real check: had the document been changed in the
    // transaction, this commit would bring the change to disk, and the read below would show it.
    EXPECT_EQ(S_OK, m_component->SaveContainer(path, &result));
    SysFreeString(path);
    m_component->Release();
    m_component = nullptr;
    EXPECT_EQ("first document", ReadBack(m_container, "first", "-"));
}

} // namespace
