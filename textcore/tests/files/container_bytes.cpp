/*
 * Builds container images in memory and supplies repeatable sample data and a folder per test to
 * keep them in. Entry compresses and checksums its text and passes both to RawEntry, which adds
 * the framing, so a test can slip in damaged bytes or a wrong CRC there. The builder's calls
 * append and return the builder, so a chain reads in file order. The data generators are seeded,
 * which gives the same bytes in each run.
 */
#include "container_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

std::string ZlibLevel1(const std::string& plain)
{
    // Zeroing the structure leaves the allocator pointers null, which makes zlib use its own.
    z_stream zs = {};
    if (deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound is the most a single finishing call can need, so one deflate is enough and any
    // result but Z_STREAM_END is an error.
    std::string out(deflateBound(&zs, plain.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    zs.avail_in = static_cast<uInt>(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int r = deflate(&zs, Z_FINISH);
    // Comes before the check so that zlib's state is freed even when the throw follows.
    deflateEnd(&zs);
    if (r != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(zs.total_out);
    return out;
}

DWORD Crc32(const std::string& plain)
{
    return static_cast<DWORD>(crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
}

std::string Le32(DWORD value)
{
    // Low byte first: 256 becomes 00 01 00 00.
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return s;
}

ContainerBuilder::ContainerBuilder() : m_bytes("QuonARCH") {}

ContainerBuilder& ContainerBuilder::Entry(const std::string& name, const std::string& plain)
{
    return RawEntry(name, ZlibLevel1(plain), Crc32(plain));
}

ContainerBuilder& ContainerBuilder::RawEntry(const std::string& name, const std::string& compressed, DWORD crc)
{
    // Name length, name, compressed size, data, CRC: an entry "-" with 10 compressed bytes takes 4
    // + 1 + 4 + 10 + 4 = 23 bytes.
    m_bytes += Le32(static_cast<DWORD>(name.size())) + name + Le32(static_cast<DWORD>(compressed.size())) +
               compressed + Le32(crc);
    return *this;
}

ContainerBuilder& ContainerBuilder::Raw(const std::string& bytes)
{
    m_bytes += bytes;
    return *this;
}

std::string TextLike(size_t size)
{
    static const std::string words[] = {"segment ", "translation ", "memory ", "termbase ", "the ", "of ", "\n"};
    std::string s;
    std::mt19937 gen(7);
    // Whole words are added until the size is reached, and the last one is then cut to fit.
    while (s.size() < size)
        s += words[gen() % std::size(words)];
    s.resize(size);
    return s;
}

std::string NoiseLike(size_t size, unsigned seed)
{
    std::string s(size, '\0');
    std::mt19937 gen(seed);
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

std::string TestFolder()
{
    const char* dir = std::getenv("K63_TEST_DIR");
    // There is a current test only while one runs, so this must not be called from a static
    // initializer.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have slashes in their names, which would otherwise make nested folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path folder = std::filesystem::path(dir ? dir : ".") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string TestPath(const std::string& name)
{
    // TestFolder empties the folder on each call, so a second TestPath in the same test removes
    // files written under the first.
    return TestFolder() + "/" + name;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int CountFilesStartingWith(const std::string& folder, const std::string& prefix)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            ++n;
    return n;
}
