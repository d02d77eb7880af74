// Texts of the system error codes, as FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM)
// gives them (each ends with a line break, as on the original platform).
#pragma once

#include "win/types.h"

namespace winbase {

// NULL for a code that has no text.
const char* SystemMessageText(DWORD messageId);

} // namespace winbase
