// 8-bit text of a code page to UTF-16 and back, for the "A" calls of this
// layer. The callers keep their buffers per thread, so a call allocates only
// while its buffers grow.
#pragma once

#include "win/types.h"

#include <string>
#include <string_view>

namespace winnls {

// False when the code page is unknown or the text does not convert.
bool ToWide(UINT codePage, std::string_view text, std::u16string& out);
bool ToBytes(UINT codePage, std::u16string_view text, std::string& out);

} // namespace winnls
