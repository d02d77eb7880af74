// The new files that saves killed half-way leave beside a compound file.
#pragma once

#include <string>

#include "win/types.h"

namespace storage_detail {

// The name a save gives the new file it writes beside target (the template
// for mkostemp: its last six characters are replaced).
std::string NewFileTemplate(const std::string& target);

// Removes what saves of target killed half-way left beside it: files named
// as NewFileTemplate names them, the user's own, that no open file holds.
// Only an open that denies others writing may call this, since a save needs
// write access: no save of target can then be under way elsewhere. Nothing
// is reported: a file that stays is only clutter.
void RemoveLeftovers(const std::string& target);

// Whether an open in mode grfMode keeps every other writer out.
bool KeepsWritersOut(DWORD grfMode);

} // namespace storage_detail
