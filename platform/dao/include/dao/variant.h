// The database classes' variant is the COM layer's COleVariant; text goes
// in and out of recordsets as 8-bit bytes (VT_BSTRT, read with V_BSTRT).
#pragma once

#include "com/ole_variant.h"
