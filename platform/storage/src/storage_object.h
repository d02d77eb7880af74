// IStorage over a storage element of an open compound file.
#pragma once

#include <memory>

#include "docfile.h"
#include "element.h"
#include "scope.h"
#include "storage/objidl.h"

namespace storage_detail {

// The root storage of an opened or created file (grfMode as given).
HRESULT OpenRootStorage(std::shared_ptr<DocFile> file, ElementPtr root, DWORD grfMode, IStorage** ppstg);

// The compound file behind a root storage of this layer, or null.
std::shared_ptr<DocFile> FileOfRootStorage(IStorage* storage);

} // namespace storage_detail
