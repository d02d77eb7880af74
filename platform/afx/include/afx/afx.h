// The framework's non-window core in one include.
#pragma once

#include "win/windows.h"
#include "afx/object.h"
#include "afx/exceptions.h"
#include "afx/cstring.h"
#include "afx/archive.h"
#include "afx/file.h"
#include "afx/collections.h"
#include "afx/datetime.h"
#include "afx/resources.h"
#include "afx/resdata.h"
#include "afx/msgbox.h"
#include "afx/cmdtarget.h"
#include "afx/winthread.h"
#include "afx/app.h"
