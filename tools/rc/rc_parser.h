// Resource statements to resources.
#pragma once

#include "rc_model.h"
#include "rc_source.h"

namespace rc {

// Data files (BITMAP, custom types) are read relative to scriptDir; their
// paths are added to dataFiles for the build's dependencies.
Script Parse(const Source& source, const std::string& scriptDir, std::vector<std::string>* dataFiles);

} // namespace rc
