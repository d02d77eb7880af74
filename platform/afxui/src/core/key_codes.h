// The system's virtual-key codes for the display's keys.
#pragma once

#include "win/types.h"

#include <Qt>

namespace afxui {

// 0 for keys the system has no code for.
UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// Whether the key sets the "extended" bit of the key messages.
bool IsExtendedKey(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace afxui
