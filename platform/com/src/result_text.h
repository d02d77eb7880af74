// The system's text for a result code, as FormatMessage gives it.
#pragma once

#include <string>

#include "win/types.h"

namespace com {

// Empty when the system has no text for the code.
std::string ResultText(HRESULT hr);

} // namespace com
