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
// The common controls of wincommctrl.h.
WindowClass ToolTipClass();
WindowClass TreeViewClass();
WindowClass ListViewClass();
WindowClass TabControlClass();

} // namespace afxui
