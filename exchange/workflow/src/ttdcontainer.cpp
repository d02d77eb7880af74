/*
 * Copies translation documents into a compound file, one sub-storage each, and opens sub-storages
 * already there. The root storage and at most one open sub-storage are kept between calls, so
 * several documents can be added through one open root. The root is transacted: what was added
 * reaches the file when Release, which the destructor also calls, commits it. Another reader
 * should therefore wait until Release has run.
 */
#include "exchange/ttdcontainer.h"

#include <vector>

#include "storage/stgapi.h"
#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "textcore/ttdfile.h"
#include "textcore/ustring.h"

namespace {

constexpr DWORD kRootMode = STGM_READWRITE | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED;
// STGM_CREATE replaces an element of the same name, so adding a document twice leaves the later
// one.
constexpr DWORD kElementMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
// 0x40000 is 262144 bytes, or 256 KiB, for each read.
constexpr UINT kCopyBlock = 0x40000;

struct Entry {
    const char* entry;
    const char16_t* stream;
};
// The "-" entry is required and comes first, so a file without it is given up before the skeletons
// are tried.
const Entry kEntries[] = {{"-", u"Contents"}, {"skl", u"skl"}, {"sklu", u"sklu"}};

// Copies the whole entry into the stream; false when writing failed.
bool CopyEntry(CTTDFile& from, IStream* to)
{
    std::vector<BYTE> block(kCopyBlock);
    for (;;) {
        UINT n = 0;
        // A read error is turned into false here, so that the caller still gets to release its
        // stream and storage.
        try {
            n = from.Read(block.data(), kCopyBlock);
        } catch (CException* e) {
            e->Delete();
            return false;
        }
        if (n > 0) {
            ULONG written = 0;
            if (FAILED(to->Write(block.data(), n, &written)) || written != n)
                return false;
        }
        // A short block marks the end. An entry of 600000 bytes comes as 262144, 262144 and 75712;
        // one of exactly 262144 takes a second read that returns 0.
        if (n < kCopyBlock)
            return true;
    }
}

} // namespace

CTTDContainer::~CTTDContainer()
{
    Release();
}

void CTTDContainer::ReleaseSub()
{
    if (m_pSub != nullptr) {
        m_pSub->Commit(STGC_DEFAULT);
        m_pSub->Release();
        m_pSub = nullptr;
    }
}

void CTTDContainer::Release()
{
    // The sub-storage goes first: its commit reaches no further than the root, whose own commit
    // then carries it to disk.
    ReleaseSub();
    if (m_pRoot != nullptr) {
        m_pRoot->Commit(STGC_DEFAULT);
        m_pRoot->Release();
        m_pRoot = nullptr;
    }
}

bool CTTDContainer::OpenRoot(const CString& path, bool create)
{
    const CUString wide(static_cast<const char*>(path));
    // S_OK means a compound file. Some other existing file gives S_FALSE, so neither branch runs
    // and it is left untouched; a missing file is created when create is set.
    const HRESULT kind = StgIsStorageFile(wide);
    if (kind == S_OK)
        StgOpenStorage(wide, nullptr, kRootMode, nullptr, 0, &m_pRoot);
    else if (create && (kind == STG_E_FILENOTFOUND))
        StgCreateDocfile(wide, kRootMode | STGM_CREATE, 0, &m_pRoot);
    // The pointer stands for the outcome, as a failed open or create leaves it null.
    return m_pRoot != nullptr;
}

int CTTDContainer::AddTTDSubDocument(const char* name, const char* documentPath, const char* containerPath)
{
    const bool rootWasOpen = m_pRoot != nullptr;
    CString path = m_strPathName;
    const CString container = containerPath != nullptr ? containerPath : "";
    if (!container.IsEmpty() && container != path)
        Release();
    ReleaseSub();
    if (path.IsEmpty())
        path = container;
    if (path.IsEmpty())
        return 0;
    if (m_pRoot == nullptr && !OpenRoot(path, true))
        return 0;
    IStorage* sub = nullptr;
    if (FAILED(m_pRoot->CreateStorage(CUString(name), kElementMode, 0, 0, &sub)) || sub == nullptr)
        return 0;
    for (const Entry& entry : kEntries) {
        CTTDFile file(entry.entry, "m");
        if (!file.Open(documentPath, CFile::modeRead)) {
            if (entry.entry[0] == '-') {
                sub->Release();
                return 0;
            }
            // A document without this skeleton entry is still added.
            continue;
        }
        IStream* stream = nullptr;
        if (FAILED(sub->CreateStream(entry.stream, kElementMode, 0, 0, &stream)) || stream == nullptr) {
            file.Close();
            if (entry.entry[0] != '-')
                continue;
            sub->Release();
            // If no root was open on entry, the one opened here is released without a commit, and
            // the transaction drops the half-made sub-document.
            if (!rootWasOpen && m_pRoot != nullptr) {
                m_pRoot->Release();
                m_pRoot = nullptr;
            }
            return 0;
        }
        const bool copied = CopyEntry(file, stream);
        stream->Release();
        file.Close();
        // A document that could not be copied whole is not left as a sub-document.
        if (!copied && entry.entry[0] == '-') {
            // The storage is released before the root removes it by name.
            sub->Release();
            m_pRoot->DestroyElement(CUString(name));
            return 0;
        }
    }
    // The root stays open and uncommitted for further adds.
    sub->Commit(STGC_DEFAULT);
    sub->Release();
    return 1;
}

// Opens a sub-document that exists and keeps it in m_pSub until ReleaseSub; a name not in the
// container gives 0, and nothing is created.
int CTTDContainer::NewTTDSubDocument(const char* name)
{
    if (m_pRoot == nullptr && (m_strPathName.IsEmpty() || !OpenRoot(m_strPathName, false)))
        return 0;
    // This also sets m_pSub to null, so the test below speaks for the new open alone.
    ReleaseSub();
    m_pRoot->OpenStorage(CUString(name), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &m_pSub);
    return m_pSub != nullptr ? 1 : 0;
}
