// Small registry steps that class registration and lookup are made of, on
// UTF-16 key paths under one root key.
#pragma once

#include <string>
#include <vector>

#include "win/registry.h"

namespace com {

// The REG_SZ (or REG_EXPAND_SZ) value; false when the key or value is missing.
bool ReadStringValue(HKEY root, const std::u16string& subKey, LPCWSTR valueName, std::u16string& value);
// Creates the key when needed; the default value when valueName is NULL.
bool WriteStringValue(HKEY root, const std::u16string& subKey, LPCWSTR valueName, const std::u16string& value);
bool CreateKey(HKEY root, const std::u16string& subKey);
bool KeyExists(HKEY root, const std::u16string& subKey);
bool KeyIsEmpty(HKEY root, const std::u16string& subKey);
// The names of the key's subkeys; none when it cannot be opened.
std::vector<std::u16string> SubKeyNames(HKEY root, const std::u16string& subKey);

void DeleteValue(HKEY root, const std::u16string& subKey, LPCWSTR valueName);
// The key with everything below it.
void DeleteKeyTree(HKEY root, const std::u16string& subKey);
// Only a key left without values and subkeys: others may have put theirs there.
void DeleteKeyIfEmpty(HKEY root, const std::u16string& subKey);

} // namespace com
