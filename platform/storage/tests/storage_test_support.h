// Helpers of the storage tests: file paths in the test folder, byte
// patterns, whole streams; owned interface pointers (com_ref.h) and checks
// run in a child process (child_check.h) come with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "child_check.h"
#include "com_ref.h"
#include "storage/storage.h"

namespace storage_test {

// A path in the test's private folder, as UTF-8 and as UTF-16.
std::string TestPath(const std::string& name);
std::u16string Wide(const std::string& text);
std::string Narrow(const std::u16string& text);

// Deterministic bytes that differ for every (seed, index).
std::vector<uint8_t> Pattern(size_t size, uint32_t seed);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes the whole buffer to the stream, reads the rest of a stream.
HRESULT WriteAll(IStream* stream, const std::vector<uint8_t>& bytes);
HRESULT ReadRest(IStream* stream, std::vector<uint8_t>& bytes);

// Creates the stream (replacing one of that name) and writes the bytes.
HRESULT PutStream(IStorage* storage, const std::u16string& name, const std::vector<uint8_t>& bytes);
// Opens a stream for reading and returns its bytes.
HRESULT GetStream(IStorage* storage, const std::u16string& name, std::vector<uint8_t>& bytes);

// Names of a storage's elements in enumeration order.
std::vector<std::u16string> ElementNames(IStorage* storage);

} // namespace storage_test
