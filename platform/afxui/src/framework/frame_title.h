// A frame's title from its resource string: the part before the first
// line break (the rest describes the document type).
#pragma once

#include "afx/cstring.h"

namespace afxui {

CString FrameTitleOf(UINT nIDResource);

} // namespace afxui
