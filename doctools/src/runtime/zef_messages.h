// The library's message table, loaded by number when a message is used.
#pragma once

#include "win/types.h"
#include "zef_text.h"

ZString ZefMessage(UINT id);
