/*
 * Makes the files the document-file tests work on and reads them back without the classes under
 * test. Strings travel through a CArchive over a CFile the caller has opened, while compound files
 * are built and inspected with the structured-storage calls. Building returns nothing, even when a
 * step fails, and the readers answer with marker text or an empty result, so a failed setup shows
 * only in what a test reads back. Storages and streams are held in Ref objects whose scopes decide
 * how long each stays open.
 */
#include "docfiles_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "afx/archive.h"
#include "textcore/ustring.h"

namespace docfiles_test {

std::string TestPath(const std::string& name)
{
    // Without K63_TEST_DIR the path falls under /tmp, so "a.ttd" becomes "/tmp/a.ttd". The folder
    // is not created here.
    const char* folder = std::getenv("K63_TEST_DIR");
    return std::string(folder ? folder : "/tmp") + "/" + name;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on to open it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void StoreStrings(CFile& file, const std::vector<std::u16string>& values)
{
    CArchive ar(&file, CArchive::store);
    // Only the pointer is handed over, so a value is stored up to its first null character.
    for (const std::u16string& value : values)
        ar << CUString(value.c_str());
    // Closing the archive pushes its buffer into the file; the file itself stays open and is the
    // caller's to close.
    ar.Close();
}

std::vector<std::u16string> LoadStrings(CFile& file, size_t count)
{
    std::vector<std::u16string> values;
    CArchive ar(&file, CArchive::load);
    for (size_t i = 0; i < count; ++i) {
        CUString value;
        ar >> value;
        const WCHAR* text = value;
        // The text belongs to value, which dies with this round, so it is copied out here.
        values.emplace_back(text, static_cast<size_t>(value.GetLength()));
    }
    ar.Close();
    return values;
}

std::u16string Wide(const std::string& text)
{
    // Each char is widened by itself with no decoding, so this suits ASCII names. Where char is
    // signed, the byte 0xE9 would become 0xFFE9.
    return std::u16string(text.begin(), text.end());
}

namespace {

constexpr DWORD kExclusive = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

void PutStream(IStorage* storage, const StreamData& layout)
{
    // A stream that cannot be created is left out, and StreamBytes then reports it as missing.
    Ref<IStream> stream;
    if (storage->CreateStream(Wide(layout.name).c_str(), kExclusive | STGM_CREATE, 0, 0, &stream) == S_OK) {
        ULONG written = 0;
        stream->Write(layout.bytes.data(), static_cast<ULONG>(layout.bytes.size()), &written);
    }
}

} // namespace

void MakeCompoundFile(const std::string& path, const std::vector<StorageData>& storages,
                      const std::vector<StreamData>& rootStreams)
{
    Ref<IStorage> root;
    // Without STGM_TRANSACTED the storage is in direct mode, so the writes need no Commit.
    if (StgCreateDocfile(Wide(path).c_str(), kExclusive | STGM_CREATE, 0, &root) != S_OK)
        return;
    for (const StreamData& stream : rootStreams)
        PutStream(root.get(), stream);
    for (const StorageData& layout : storages) {
        // Scoped to one round, so each sub-storage is let go before the next is made and before
        // the root.
        Ref<IStorage> sub;
        if (root->CreateStorage(Wide(layout.name).c_str(), kExclusive | STGM_CREATE, 0, 0, &sub) != S_OK)
            continue;
        for (const StreamData& stream : layout.streams)
            PutStream(sub.get(), stream);
    }
}

std::string StreamBytes(const std::string& path, const std::string& storage, const std::string& stream)
{
    const std::string missing = "<missing>";
    Ref<IStorage> root;
    if (StgOpenStorage(Wide(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &root) != S_OK)
        return missing;
    Ref<IStorage> sub;
    // Elements inside a storage have to be opened share-exclusive, even though the root above
    // denies nothing to others.
    if (root->OpenStorage(Wide(storage).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &sub) != S_OK)
        return missing;
    Ref<IStream> data;
    if (sub->OpenStream(Wide(stream).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &data) != S_OK)
        return missing;
    std::string bytes;
    char buffer[256];
    ULONG got = 0;
    // A stream of 600 bytes arrives as 256, 256 and 88, and the next read gets 0. A failing read
    // also ends the loop and keeps what came before it.
    while (SUCCEEDED(data->Read(buffer, sizeof buffer, &got)) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

namespace {

std::string ReadStream(IStorage* storage, const std::u16string& name)
{
    std::string bytes;
    Ref<IStream> data;
    if (storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &data) != S_OK)
        return "<unreadable>";
    char buffer[256];
    ULONG got = 0;
    while (SUCCEEDED(data->Read(buffer, sizeof buffer, &got)) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

// Walks depth first into one shared map. With an empty prefix, the stream "Contents" in "Doc" is
// filed as "Doc/Contents". An empty storage leaves no entry, and one that cannot be opened leaves
// "Doc/".
void CollectStreams(IStorage* storage, const std::string& prefix, std::map<std::string, std::string>& streams)
{
    Ref<IEnumSTATSTG> elements;
    if (storage->EnumElements(0, nullptr, 0, &elements) != S_OK)
        return;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        const std::u16string wide(stat.pwcsName);
        // The enumerator allocates the name for its caller to free. It is copied first because the
        // opens below still need it.
        CoTaskMemFree(stat.pwcsName);
        const std::string name = prefix + std::string(wide.begin(), wide.end());
        if (stat.type == STGTY_STREAM) {
            streams[name] = ReadStream(storage, wide);
        } else {
            Ref<IStorage> sub;
            if (storage->OpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &sub) ==
                S_OK)
                CollectStreams(sub.get(), name + "/", streams);
            else
                streams[name + "/"] = "<unreadable>";
        }
    }
}

} // namespace

std::map<std::string, std::string> AllStreams(const std::string& path)
{
    std::map<std::string, std::string> streams;
    Ref<IStorage> root;
    // A file that cannot be opened gives an empty map.
    if (StgOpenStorage(Wide(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &root) == S_OK)
        CollectStreams(root.get(), "", streams);
    return streams;
}

std::vector<std::string> ElementNames(const std::string& path, const std::string& storage)
{
    std::vector<std::string> names;
    Ref<IStorage> root;
    if (StgOpenStorage(Wide(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &root) != S_OK)
        return names;
    Ref<IStorage> sub;
    // A borrowed pointer: root or sub owns the storage, so sub is declared outside the block below
    // to live through the enumeration.
    IStorage* listed = root.get();
    if (!storage.empty()) {
        if (root->OpenStorage(Wide(storage).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &sub) !=
            S_OK)
            return names;
        listed = sub.get();
    }
    Ref<IEnumSTATSTG> elements;
    if (listed->EnumElements(0, nullptr, 0, &elements) != S_OK)
        return names;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        const std::u16string name(stat.pwcsName);
        names.emplace_back(name.begin(), name.end());
        CoTaskMemFree(stat.pwcsName);
    }
    return names;
}

} // namespace docfiles_test
