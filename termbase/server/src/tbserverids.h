// The termbase server's class and the names it is registered under.
#pragma once

#include "com/guid.h"

// {9D2B6C14-5E3A-4F87-B0C1-7A4E2D915F36}
inline constexpr CLSID CLSID_K63TBase = {0x9D2B6C14, 0x5E3A, 0x4F87, {0xB0, 0xC1, 0x7A, 0x4E, 0x2D, 0x91, 0x5F, 0x36}};
inline constexpr const char kK63TBaseProgId[] = "K63TBaseObj.K63TBase.1";
inline constexpr const char kK63TBaseIndependentProgId[] = "K63TBaseObj.K63TBase";

// Where the server keeps the termbase and user opened last.
inline constexpr const char kTBaseServerKey[] = "Software\\Zef\\K63TBase";
