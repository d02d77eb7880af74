// The classes of the standard controls, each defined beside its procedure.
#pragma once

#include "window_class.h"

namespace afxui {

WindowClass ButtonClass();
WindowClass EditClass();
WindowClass StaticClass();
WindowClass ComboBoxClass();
WindowClass ListBoxClass();
WindowClass ProgressClass();
WindowClass UpDownClass();

} // namespace afxui
