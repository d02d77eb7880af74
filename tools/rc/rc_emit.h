// The C++ source a script becomes: its resources as data and one object
// that registers them with the framework for the module it is linked into.
#pragma once

#include "rc_model.h"

#include <string>

namespace rc {

// anchor: a symbol the source defines, so a static library's users can
// make the linker keep the registration.
std::string EmitSource(const Script& script, const std::string& scriptName, const std::string& anchor);

} // namespace rc
