// The binary forms of resources, as the window library reads them:
// DIALOG / DIALOGEX templates, MENU templates, accelerator tables.
#pragma once

#include "rc_model.h"

#include <cstdint>
#include <vector>

namespace rc {

std::vector<uint8_t> DialogTemplateBytes(const Dialog& dialog, const std::string& where);
std::vector<uint8_t> MenuTemplateBytes(const std::vector<MenuEntry>& items, const std::string& where);
std::vector<uint8_t> AcceleratorTableBytes(const std::vector<Accelerator>& entries);

} // namespace rc
