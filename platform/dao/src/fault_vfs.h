// The file layer under every connection of the layer: SQLite's own, with a
// counter of writes that can be told to fail from the nth write on.
#pragma once

namespace dao_detail {

// The name of the file layer to open connections with (registered on first use).
const char* FaultVfsName();

} // namespace dao_detail
