// Locale names in the run-time library's own form ("german_austria",
// "english-american") to ICU names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winnls {

// "language[_country]" without a code page; nullopt for names it does not know.
std::optional<std::string> IcuNameOfRuntimeName(std::string_view name);

} // namespace winnls
