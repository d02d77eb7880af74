// Reads the bytes of a compound file into an element tree. Every sector
// number, chain and directory link is checked against the file, so a damaged
// file gives an error code, never a crash or an endless walk.
#pragma once

#include <cstdint>
#include <vector>

#include "element.h"
#include "win/types.h"

namespace storage_detail {

// STG_E_FILEALREADYEXISTS: not a compound file (too short, no signature);
// STG_E_INVALIDHEADER: a header this reader cannot take;
// STG_E_DOCFILECORRUPT: a damaged structure.
HRESULT ParseCompoundFile(std::vector<uint8_t> image, ElementPtr& root);

} // namespace storage_detail
