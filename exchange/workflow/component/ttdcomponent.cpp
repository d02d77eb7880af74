/*
 * Serves a compound file's sub-storages by index, as documents that can be written out, streamed
 * and put back. OpenContainer fills the shared state: the root storage, its path and a list of
 * sub-storage names whose positions are the indexes that the other calls take. Reads and writes go
 * through OpenSubDocument to one sub-storage, and the workflow functions turn its streams into a
 * document file or back. Changes gather in the root's transaction until SaveContainer commits it;
 * closing or reopening first drops them.
 */
#include "ttdcomponent.h"

#include <algorithm>

#include "storage/stgapi.h"
#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "subdoc_entries.h"
#include "win/oleauto.h"

namespace {

// Changes reach the file only when the container is saved.
constexpr DWORD kRootMode = STGM_READWRITE | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED;
// A storage or stream inside a compound file has to be opened with exclusive sharing, whatever
// mode the root has.
constexpr DWORD kSubRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kSubWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

CString PathOf(BSTR path)
{
    CString text(path != nullptr ? path : u"");
    return text;
}

// Takes the length from the BSTR itself and frees the BSTR once the characters are copied.
std::u16string WideOf(const CString& text)
{
    const BSTR wide = text.AllocSysString();
    std::u16string result(wide, SysStringLen(wide));
    SysFreeString(wide);
    return result;
}

// Callers may pass NULL for a result they don't want.
void SetResult(LONG* result, LONG value)
{
    if (result != nullptr)
        *result = value;
}

} // namespace

BEGIN_DISPATCH_TABLE(CTTDComponent)
END_DISPATCH_TABLE()

CTTDComponent::~CTTDComponent()
{
    Close();
}

void CTTDComponent::Close()
{
    // What was not saved is dropped with the transaction.
    if (m_pRoot != nullptr)
        m_pRoot->Release();
    m_pRoot = nullptr;
    // The names go with the root, so an old index can't reach into the next container.
    m_names.clear();
    m_strPath.Empty();
}

STDMETHODIMP CTTDComponent::OpenContainer(BSTR path, LONG* result)
{
    SetResult(result, 0);
    // The former container is given up before the new one is tried, so a failed open leaves none
    // open.
    Close();
    const CString container = PathOf(path);
    const std::u16string wide = WideOf(container);
    HRESULT hr = StgOpenStorage(wide.c_str(), nullptr, kRootMode, nullptr, 0, &m_pRoot);
    if (FAILED(hr))
        return hr;
    IEnumSTATSTG* elements = nullptr;
    hr = m_pRoot->EnumElements(0, nullptr, 0, &elements);
    // Without a list of names no index would work, so the root just opened is closed again.
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    STATSTG stat{};
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        // Streams lying directly in the root are passed over and take no index.
        if (stat.type == STGTY_STORAGE)
            m_names.emplace_back(stat.pwcsName);
        // The enumerator allocates the name for each element, and the caller has to free it,
        // listed or not.
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
    m_strPath = container;
    SetResult(result, 1);
    return S_OK;
}

STDMETHODIMP CTTDComponent::SaveContainer(BSTR path, LONG* result)
{
    SetResult(result, 0);
    if (m_pRoot == nullptr)
        return E_UNEXPECTED;
    const CString target = PathOf(path);
    // An empty path or the path already open means a commit in place, further down.
    if (!target.IsEmpty() && target != m_strPath) {
        // Saved under another name: the new file gets the whole container,
        // the old one stays as it was.
        IStorage* copy = nullptr;
        HRESULT hr = StgCreateDocfile(WideOf(target).c_str(), kRootMode | STGM_CREATE, 0, &copy);
        if (FAILED(hr))
            return hr;
        hr = m_pRoot->CopyTo(0, nullptr, nullptr, copy);
        // The copy is transacted too, so without this commit the new file would stay empty.
        if (SUCCEEDED(hr))
            hr = copy->Commit(STGC_DEFAULT);
        // The copy is let go before OpenContainer opens the same file, since its mode denies other
        // writers.
        copy->Release();
        if (FAILED(hr))
            return hr;
        // Work goes on in the new file.
        BSTR newPath = target.AllocSysString();
        // Reopening closes the old root uncommitted, and the names are listed anew, so indexes
        // should be fetched again. The result is set by this call.
        hr = OpenContainer(newPath, result);
        SysFreeString(newPath);
        return hr;
    }
    const HRESULT hr = m_pRoot->Commit(STGC_DEFAULT);
    if (FAILED(hr))
        return hr;
    SetResult(result, 1);
    return S_OK;
}

STDMETHODIMP CTTDComponent::SubDocumentCount(LONG* unused, LONG* count)
{
    // With no container open the list is empty, and the count is 0 with S_OK.
    SetResult(unused, 0);
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<LONG>(m_names.size());
    return S_OK;
}

// The name is a new BSTR that the caller frees; the three other numbers are set to 0.
STDMETHODIMP CTTDComponent::DescribeSubDocument(LONG index, LONG* a, BSTR* name, LONG* b, LONG* c, LONG* result)
{
    SetResult(a, 0);
    SetResult(b, 0);
    SetResult(c, 0);
    SetResult(result, 0);
    if (name == nullptr)
        return E_POINTER;
    *name = nullptr;
    if (index < 0 || index >= static_cast<LONG>(m_names.size()))
        return E_INVALIDARG;
    const std::u16string& text = m_names[static_cast<size_t>(index)];
    *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    SetResult(result, 1);
    return S_OK;
}

HRESULT CTTDComponent::OpenSubDocument(LONG index, DWORD mode, IStorage** storage)
{
    *storage = nullptr;
    if (m_pRoot == nullptr)
        return E_UNEXPECTED;
    if (index < 0 || index >= static_cast<LONG>(m_names.size()))
        return E_INVALIDARG;
    // The mode decides whether the caller can write; the storage is opened by the name recorded
    // when the container was listed.
    return m_pRoot->OpenStorage(m_names[static_cast<size_t>(index)].c_str(), nullptr, mode, nullptr, 0, storage);
}

STDMETHODIMP CTTDComponent::WriteSubDocument(LONG index, BSTR path, LONG* result)
{
    SetResult(result, 0);
    IStorage* sub = nullptr;
    HRESULT hr = OpenSubDocument(index, kSubRead, &sub);
    if (FAILED(hr))
        return hr;
    const CString target = PathOf(path);
    hr = workflow::WriteDocumentFile(sub, target, nullptr);
    sub->Release();
    SetResult(result, SUCCEEDED(hr) ? 1 : 0);
    return hr;
}

STDMETHODIMP CTTDComponent::GetSubDocumentStream(LONG index, IUnknown** stream, LONG* result)
{
    SetResult(result, 0);
    if (stream == nullptr)
        return E_POINTER;
    *stream = nullptr;
    IStorage* sub = nullptr;
    HRESULT hr = OpenSubDocument(index, kSubRead, &sub);
    if (FAILED(hr))
        return hr;
    IStream* memory = nullptr;
    // TRUE ties the memory block to the stream: it is freed with the last reference, which the
    // caller holds after success.
    hr = CreateStreamOnHGlobal(NULL, TRUE, &memory);
    if (SUCCEEDED(hr))
        hr = workflow::WriteDocumentFile(sub, PathOf(nullptr), memory);
    sub->Release();
    if (FAILED(hr)) {
        if (memory != nullptr)
            memory->Release();
        return hr;
    }
    LARGE_INTEGER start{};
    // Writing left the position at the end; the caller should find the document from its first
    // byte.
    memory->Seek(start, STREAM_SEEK_SET, nullptr);
    *stream = memory;
    SetResult(result, 1);
    return S_OK;
}

STDMETHODIMP CTTDComponent::PutSubDocumentStream(LONG index, IUnknown* stream, LONG* result)
{
    SetResult(result, 0);
    if (stream == nullptr)
        return E_POINTER;
    IStream* source = nullptr;
    HRESULT hr = stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&source));
    if (FAILED(hr))
        return hr;
    IStorage* sub = nullptr;
    hr = OpenSubDocument(index, kSubWrite, &sub);
    if (SUCCEEDED(hr)) {
        hr = workflow::ReadDocumentFile(source, sub);
        // The commit passes the streams up to the root's transaction; the file on disk waits for
        // SaveContainer.
        if (SUCCEEDED(hr))
            hr = sub->Commit(STGC_DEFAULT);
        sub->Release();
    }
    source->Release();
    SetResult(result, SUCCEEDED(hr) ? 1 : 0);
    return hr;
}
