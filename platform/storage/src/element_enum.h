// IEnumSTATSTG over the elements a storage held when the enumerator was made.
#pragma once

#include "element.h"
#include "storage/objidl.h"

namespace storage_detail {

// The new enumerator holds one reference; STG_E_INSUFFICIENTMEMORY when it cannot be made.
HRESULT CreateElementEnumerator(const Element& storage, IEnumSTATSTG** ppenum);

} // namespace storage_detail
