// Sharing modes of a root storage as locks on the file, so that opens in
// this process and in others keep each other out as the modes say.
#pragma once

#include "win/types.h"

namespace storage_detail {

// Takes the locks of an open with the access and sharing bits of grfMode on
// fd (open for reading). STG_E_SHAREVIOLATION when another open's access
// meets this one's denial or the other way round; the locks go with the file
// description, so closing fd gives them back.
HRESULT AcquireShareLocks(int fd, DWORD grfMode);

} // namespace storage_detail
