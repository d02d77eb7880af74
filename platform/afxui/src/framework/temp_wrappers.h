// The framework objects FromHandle makes for handles it did not make:
// one per handle, freed when the handle goes (the drawing layer tells).
#pragma once

#include <functional>

class CObject;

namespace afxui {

// The wrapper of a handle, made by make() the first time.
CObject* TempWrapper(void* handle, const std::function<CObject*()>& make);
// The handle is gone: its wrapper lets go of it and is freed.
void ForgetTempWrapper(void* handle);

} // namespace afxui
