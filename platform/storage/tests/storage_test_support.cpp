/*
 * Gives the storage tests repeatable bytes and one-call ways to move them between vectors, files
 * and streams. A test makes data with Pattern, stores it with PutStream, and later compares what
 * GetStream returns with a second Pattern of the same size and seed. PutStream and GetStream open
 * the stream and leave the transfer to WriteAll and ReadRest, which start at the current position.
 * Nothing here commits, so that remains the caller's task.
 */
#include "storage_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace storage_test {

std::string TestPath(const std::string& name)
{
    const char* folder = std::getenv("K63_TEST_DIR");
    return std::string(folder ? folder : "/tmp") + "/" + name;
}

std::u16string Wide(const std::string& text)
{
    // Test paths and names are ASCII.
    return std::u16string(text.begin(), text.end());
}

// Cuts each unit to one char, which is right for ASCII names only.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// A xorshift generator, of which each step yields its low byte. The odd multiplier gives different
// seeds different starting states, and the unsigned arithmetic wraps by definition. With one seed,
// a shorter pattern is the beginning of a longer one.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<uint8_t>(x);
    }
    return bytes;
}

// A file that can't be opened reads as an empty vector.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

HRESULT WriteAll(IStream* stream, const std::vector<uint8_t>& bytes)
{
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // A short write that reports success becomes E_FAIL, so callers need to check only the result.
    if (SUCCEEDED(hr) && written != bytes.size())
        return E_FAIL;
    return hr;
}

HRESULT ReadRest(IStream* stream, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    uint8_t block[7000]; // not a sector multiple, so reads cross sector ends
    for (;;) {
        ULONG got = 0;
        const HRESULT hr = stream->Read(block, sizeof block, &got);
        if (FAILED(hr))
            return hr;
        // Only a read of zero bytes ends the loop; a short block is kept and reading goes on. If a
        // read fails, the bytes gathered so far stay in the vector.
        if (got == 0)
            return S_OK;
        bytes.insert(bytes.end(), block, block + got);
    }
}

HRESULT PutStream(IStorage* storage, const std::u16string& name, const std::vector<uint8_t>& bytes)
{
    Ref<IStream> stream;
    HRESULT hr = storage->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (SUCCEEDED(hr))
        hr = WriteAll(stream.get(), bytes);
    return hr;
}

HRESULT GetStream(IStorage* storage, const std::u16string& name, std::vector<uint8_t>& bytes)
{
    Ref<IStream> stream;
    HRESULT hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (SUCCEEDED(hr))
        hr = ReadRest(stream.get(), bytes);
    return hr;
}

// Returns an empty list both for a storage without elements and when the enumeration can't be
// started.
std::vector<std::u16string> ElementNames(IStorage* storage)
{
    std::vector<std::u16string> names;
    Ref<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return names;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        names.emplace_back(stat.pwcsName);
        // Next allocates each name for the caller, so it is freed once the vector has its copy.
        CoTaskMemFree(stat.pwcsName);
    }
    return names;
}

} // namespace storage_test
