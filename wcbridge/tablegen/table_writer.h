// Writes the built tables as a C++ source file of constant data.
#pragma once

#include "table_builder.h"
#include "table_layouts.h"

#include <string>
#include <vector>

namespace wcbridge::tablegen {

// Writes through a temporary file and a rename, so a failed run never leaves
// a half-written source behind. Throws std::runtime_error on I/O failure.
void WriteTablesSource(const std::string& path, const std::vector<TableLayout>& layouts,
                       const std::vector<BuiltTable>& tables);

} // namespace wcbridge::tablegen
