// The shift state of ISO-2022 text (HZ keeps its own) in the multi-language component's mode
// word, so a text cut into several conversions reads as one.
#pragma once

#include "codepage_catalog.h"

#include <string_view>

namespace wincp {

// Escape and shift sequences that put a fresh decoder into the state a mode
// word records; empty for the initial state.
std::string_view ShiftPrelude(Shift shift, DWORD mode);

// The mode word after reading text that began in the state of `mode`.
DWORD ShiftAfter(Shift shift, DWORD mode, std::string_view text);

} // namespace wincp
