// The framework's own string resources.
#pragma once

namespace afxui {

// Puts them on the resource chain (once).
void RegisterFrameworkStrings();

} // namespace afxui
