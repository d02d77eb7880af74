// IStream over a stream element of an open compound file.
#pragma once

#include <memory>

#include "element.h"
#include "scope.h"
#include "storage/objidl.h"

namespace storage_detail {

// Opens the stream element (counted as open until the last Release).
// STG_E_INSUFFICIENTMEMORY when the object cannot be made.
HRESULT OpenStreamObject(std::shared_ptr<Scope> scope, ElementPtr element, DWORD grfMode, IStream** ppstm);

} // namespace storage_detail
