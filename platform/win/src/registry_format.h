// The registry file: the registry export format ("Windows Registry Editor
// Version 5.00", [key] sections, "name"=value lines), UTF-8 encoded.
#pragma once

#include "registry_tree.h"

#include <string>
#include <string_view>

namespace winbase {

struct RegParseResult {
    bool headerFound = false;
    size_t badLines = 0; // lines that could not be read; they are left out

    // True when writing the tree back would lose part of the file.
    bool Damaged() const { return !headerFound || badLines != 0; }
};

// Adds the file's keys and values to tree. Never fails: what cannot be read
// is counted and skipped. An empty text is an empty, undamaged registry.
RegParseResult ParseRegistryText(std::string_view text, RegTree& tree);

std::string FormatRegistryText(const RegTree& tree);

} // namespace winbase
