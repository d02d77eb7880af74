// Lays an element tree out as a version 3 compound file: FAT, DIFAT,
// directory as red-black trees, mini FAT and mini stream for the streams
// below the cutoff, whole sectors for the others.
#pragma once

#include <cstdint>
#include <vector>

#include "element.h"
#include "win/types.h"

namespace storage_detail {

// STG_E_INSUFFICIENTMEMORY or STG_E_DOCFILETOOLARGE when it cannot be built.
HRESULT BuildCompoundFile(const Element& root, std::vector<uint8_t>& image);

} // namespace storage_detail
