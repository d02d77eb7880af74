// Shared pieces of the document-file tests: paths in the private test
// folder, documents of a few strings through CArchive, raw looks into
// compound files, and checks run as an unprivileged user.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "afx/file.h"
#include "storage/storage.h"

#include "../../../platform/storage/tests/child_check.h"
#include "../../../platform/storage/tests/com_ref.h"

namespace docfiles_test {

constexpr UINT kRead = CFile::modeRead;

std::string TestPath(const std::string& name);

std::vector<unsigned char> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Stores the strings as CUString values through a CArchive into an open file.
void StoreStrings(CFile& file, const std::vector<std::u16string>& values);
// Loads that many CUString values back.
std::vector<std::u16string> LoadStrings(CFile& file, size_t count);

// Owned interface pointers and checks in a child process, as the storage
// tests have them.
using storage_test::ChildResult;
using storage_test::Ref;
using storage_test::RunInChild;

std::u16string Wide(const std::string& text);
// A compound file holding sub-storages with streams of the given bytes:
// {{"Doc", {{"Contents", "abc"}}}}.
struct StreamData {
    std::string name;
    std::string bytes;
};
struct StorageData {
    std::string name;
    std::vector<StreamData> streams;
};
void MakeCompoundFile(const std::string& path, const std::vector<StorageData>& storages,
                      const std::vector<StreamData>& rootStreams = {});
// Bytes of root/storage/stream; "<missing>" when any part is not there.
std::string StreamBytes(const std::string& path, const std::string& storage, const std::string& stream);
// Every stream of the file: "name" in the root, "storage/name" below it.
std::map<std::string, std::string> AllStreams(const std::string& path);
// Names of the root's (or a sub-storage's) elements in enumeration order.
std::vector<std::string> ElementNames(const std::string& path, const std::string& storage = "");

} // namespace docfiles_test
