// STATSTG records for elements; names are given in task memory.
#pragma once

#include <string_view>

#include "element.h"
#include "storage/objidl.h"

namespace storage_detail {

// Without STATFLAG_NONAME the name is copied with CoTaskMemAlloc;
// STG_E_INSUFFICIENTMEMORY when that fails (the record is then zeroed).
HRESULT FillStat(STATSTG& stat, const Element& element, std::u16string_view name, DWORD grfMode, DWORD grfStatFlag);

} // namespace storage_detail
