// The cells of a safe array's data: counting, releasing and copying the
// values they own.
#pragma once

#include <cstddef>

#include "com/oaidl.h"

namespace com {

// false when the count overflows.
bool CellCount(const SAFEARRAY* psa, size_t& cells);
// Frees the strings, variants and interfaces of cells [from, to).
void ReleaseCells(SAFEARRAY* psa, size_t from, size_t to);
// Deep copy of every cell into a destination of the same shape.
HRESULT CopyCells(SAFEARRAY* source, SAFEARRAY* dest);

} // namespace com
