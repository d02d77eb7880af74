/*
 * Copies elements from the in-memory tree into a target reached only through IStorage.
 * CopyStorageContent sets class and state bits and then walks the children, and CopyStorageInto
 * calls it again for each nested storage. The first failure ends the walk, and what was copied
 * until then stays in the target.
 */
#include "element_copy.h"

#include <algorithm>
#include <string_view>

namespace storage_detail {

namespace {

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

bool IsExcludedName(SNB names, std::u16string_view name)
{
    // The list ends with a null entry, and a null list excludes nothing.
    for (SNB entry = names; entry && *entry; ++entry) {
        if (CompareNames(*entry, name) == 0)
            return true;
    }
    return false;
}

HRESULT CopyStreamAs(const Element& stream, IStorage* dest, const OLECHAR* name)
{
    IStream* target = nullptr;
    HRESULT hr = dest->CreateStream(name, kCreateMode, 0, 0, &target);
    if (FAILED(hr))
        return hr;
    const std::vector<uint8_t>& bytes = stream.bytes;
    for (size_t done = 0; SUCCEEDED(hr) && done < bytes.size();) {
        // Write takes a 32-bit count, so large content goes in parts of at most 1 GiB: 2.5 GiB
        // takes three writes. An empty stream is created without a write.
        const ULONG part = static_cast<ULONG>(std::min<size_t>(bytes.size() - done, 0x40000000));
        hr = target->Write(bytes.data() + done, part, nullptr);
        done += part;
    }
    target->Release();
    return hr;
}

HRESULT CopyStorageInto(const Element& storage, IStorage* dest, const OLECHAR* name, bool replace)
{
    IStorage* target = nullptr;
    // With replace set, the preset error skips the open and leads straight to CreateStorage, whose
    // STGM_CREATE replaces what is there. Otherwise an existing storage is opened and merged into.
    HRESULT hr = replace ? STG_E_FILENOTFOUND : dest->OpenStorage(name, nullptr, kOpenMode, nullptr, 0, &target);
    if (hr == STG_E_FILENOTFOUND)
        hr = dest->CreateStorage(name, kCreateMode, 0, 0, &target);
    if (FAILED(hr))
        return hr;
    hr = CopyStorageContent(storage, target, CopyExclusions{});
    // Released on failure too, since the element was opened for exclusive use.
    target->Release();
    return hr;
}

} // namespace

HRESULT CopyStorageContent(const Element& source, IStorage* dest, const CopyExclusions& exclusions)
{
    HRESULT hr = dest->SetClass(source.clsid);
    // The full mask overwrites all 32 state bits instead of merging them with the target's.
    if (SUCCEEDED(hr))
        hr = dest->SetStateBits(source.stateBits, 0xFFFFFFFF);
    // A copy of the list: the target may be a storage of this same file.
    const std::vector<ElementPtr> children = source.children;
    for (const ElementPtr& child : children) {
        if (FAILED(hr))
            break;
        if (IsExcludedName(exclusions.names, child->name))
            continue;
        if (child->IsStorage()) {
            if (!exclusions.storages)
                hr = CopyStorageInto(*child, dest, child->name.c_str(), false);
        } else if (!exclusions.streams) {
            hr = CopyStreamAs(*child, dest, child->name.c_str());
        }
    }
    return hr;
}

HRESULT CopyElementAs(const Element& element, IStorage* dest, const OLECHAR* newName)
{
    if (element.IsStorage())
        return CopyStorageInto(element, dest, newName, true);
    return CopyStreamAs(element, dest, newName);
}

} // namespace storage_detail
