// Copying elements into any storage through its interface (CopyTo and
// MoveElementTo), so the target may belong to another file.
#pragma once

#include "element.h"
#include "storage/objidl.h"

namespace storage_detail {

struct CopyExclusions {
    bool streams = false;  // IID_IStream excluded
    bool storages = false; // IID_IStorage excluded
    SNB names = nullptr;   // names excluded at the top level only
};

// The storage's class, state bits and children into dest; streams of the
// same name are replaced, storages of the same name receive the copy.
HRESULT CopyStorageContent(const Element& source, IStorage* dest, const CopyExclusions& exclusions);

// One element into dest under a new name, replacing what has that name.
HRESULT CopyElementAs(const Element& element, IStorage* dest, const OLECHAR* newName);

} // namespace storage_detail
