// Helpers of the storage tests: owned interface pointers, file paths in the
// test folder, byte patterns, and running a check as an unprivileged user.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/storage.h"

namespace storage_test {

// Owns one reference.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }

    T** operator&()
    {
        Reset();
        return &m_p;
    }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void Reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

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

// Runs check in a child process, so limits set there stay there. With
// `unprivileged`, root first drops to "nobody" so file permissions hold.
// check returns "" when it passed, else what failed.
struct ChildResult {
    bool ran = false;     // false: the child could not run (or drop rights)
    std::string failure;  // check's answer, or how the child ended
};
ChildResult RunInChild(const std::function<std::string()>& check, bool unprivileged);

} // namespace storage_test
