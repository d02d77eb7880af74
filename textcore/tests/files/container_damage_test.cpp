// Damaged containers: every kind of damage is a result code with its
// recorded error, and damaged compressed data never passes for a shorter entry.
#include "container_bytes.h"
#include "container_calls.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// These are built during static initialization. TextLike keeps its word list in a function-local
// static, so the list is ready even when called from another file's initializer.
const std::string kSmall = TextLike(5000);
const std::string kBig = NoiseLike(200000); // more than one 128 KiB read

// Stops short of the CRC, so that each case can add a right, wrong or cut one or go without.
std::string Framed(const std::string& name, const std::string& compressed)
{
    return Le32(static_cast<DWORD>(name.size())) + name + Le32(static_cast<DWORD>(compressed.size())) + compressed;
}

// Changes one bit and keeps the length, so the framing around the data stays valid. The position
// must lie inside the string.
std::string FlipBit(std::string s, size_t at)
{
    s[at] = static_cast<char>(s[at] ^ 0x10);
    return s;
}

// When find is nonzero, ReadEntry never starts reading, so read stays 0 and error comes from the
// search.
struct DamageCase {
    const char* label;
    std::string bytes;
    int find;
    int read;
    DWORD error;
};

TEST(ContainerDamageTest, DamagedCompressedDataIsAnErrorNotAShortenedDocument)
{
    const std::string zSmall = ZlibLevel1(kSmall);
    const std::string zBig = ZlibLevel1(kBig);
    const DWORD crcSmall = Crc32(kSmall);
    // A good entry in front makes the search pass over one entry before it meets the damage.
    const std::string head = ContainerBuilder().Entry("skl", "skeleton").Bytes();
    // A compressed size of 0 marks an entry as unfinished, even with data behind it. Damage within
    // reach of the first read is reported by the search, later damage by reading: the cut at
    // 140000 bytes lies beyond the first 128 KiB (131072 bytes), so the search still succeeds. In
    // the zlib cases the size field matches the altered data, which leaves the fault to be found
    // while inflating.
    const DamageCase cases[] = {
        // The framing.
        {"entry absent", head, ZSTREAM_E_SHORT, 0, ERROR_HANDLE_EOF},
        {"name length cut", head + "\x01\x00", ZSTREAM_E_SHORT, 0, ERROR_HANDLE_EOF},
        {"name cut", head + Le32(3) + "-", ZSTREAM_E_SHORT, 0, ERROR_HANDLE_EOF},
        {"name length 256", head + Le32(256) + std::string(256, '-'), ZSTREAM_E_SHORT, 0, ERROR_BAD_FORMAT},
        {"size cut", head + Le32(1) + "-" + "\x08\x00", ZSTREAM_E_SHORT, 0, ERROR_HANDLE_EOF},
        {"unfinished entry", head + Le32(1) + "-" + Le32(0) + zSmall, ZSTREAM_E_UNFINISHED, 0, ERROR_BAD_FORMAT},
        {"unfinished entry passed over",
         ContainerBuilder().RawEntry("skl", "", 0).Entry("-", kSmall).Bytes(), ZSTREAM_E_UNFINISHED, 0,
         ERROR_BAD_FORMAT},
        {"data cut in the first read", head + Le32(1) + "-" + Le32(static_cast<DWORD>(zSmall.size())) + zSmall.substr(0, 99),
         ZSTREAM_E_SHORT, 0, ERROR_HANDLE_EOF},
        {"data cut in a later read", head + Framed("-", zBig).substr(0, 140000), 0, ZSTREAM_E_TRUNCATED,
         ERROR_BAD_FORMAT},
        {"CRC cut", head + Framed("-", zSmall) + "\x01", 0, ZSTREAM_E_SHORT, ERROR_HANDLE_EOF},
        {"CRC wrong", head + Framed("-", zSmall) + Le32(crcSmall ^ 1), 0, ZSTREAM_E_CRC, ERROR_BAD_FORMAT},
        // The zlib stream itself.
        {"bit flipped in the data", head + Framed("-", FlipBit(zSmall, zSmall.size() / 2)) + Le32(crcSmall), 0,
         ZSTREAM_E_DAMAGED, ERROR_BAD_FORMAT},
        {"bit flipped in zlib's checksum", head + Framed("-", FlipBit(zSmall, zSmall.size() - 1)) + Le32(crcSmall), 0,
         ZSTREAM_E_DAMAGED, ERROR_BAD_FORMAT},
        {"bit flipped in the zlib header", head + Framed("-", FlipBit(zSmall, 0)) + Le32(crcSmall), 0,
         ZSTREAM_E_DAMAGED, ERROR_BAD_FORMAT},
        {"zlib stream ends early", head + Framed("-", zSmall.substr(0, zSmall.size() - 6)) + Le32(crcSmall), 0,
         ZSTREAM_E_TRUNCATED, ERROR_BAD_FORMAT},
        {"bytes behind the zlib stream", head + Framed("-", zSmall + "junk") + Le32(crcSmall), 0, ZSTREAM_E_DAMAGED,
         ERROR_BAD_FORMAT},
    };
    // Taken once for all cases, because each call of TestPath empties the folder.
    const std::string path = TestPath("damaged.xx");
    for (const DamageCase& c : cases) {
        WriteFileBytes(path, c.bytes);
        // The outcome must not depend on the caller's buffer: with single bytes the error turns up
        // after many good reads, with 4096 after one or none.
        for (UINT chunk : {1u, 4096u}) {
            const EntryRead read = ReadEntry(path, "-", chunk);
            EXPECT_EQ(read.find, c.find) << c.label;
            EXPECT_EQ(read.read, c.read) << c.label << ", chunks of " << chunk;
            EXPECT_EQ(read.error, c.error) << c.label << ", chunks of " << chunk;
        }
    }
}

// An error has to stick: a caller that ignores the first code and reads on must get the same code
// again, not data or a normal end.
TEST(ContainerDamageTest, DamageIsRepeatedByEveryLaterRead)
{
    const std::string z = ZlibLevel1(kSmall);
    const struct {
        std::string bytes;
        int code;
    } cases[] = {
        {ContainerBuilder().RawEntry("-", FlipBit(z, z.size() / 2), Crc32(kSmall)).Bytes(), ZSTREAM_E_DAMAGED},
        {ContainerBuilder().RawEntry("-", z, Crc32(kSmall) ^ 1).Bytes(), ZSTREAM_E_CRC},
    };
    const std::string path = TestPath("again.xx");
    for (const auto& c : cases) {
        WriteFileBytes(path, c.bytes);
        ZStream* r = ZStreamOpenRead(path.c_str());
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(ZStreamFindEntry(r, "-"), 0);
        // Ten bytes more than the entry holds, so one call runs to its end, where the CRC is
        // compared, and returns the code in place of a byte count.
        std::string buf(kSmall.size() + 10, '\0');
        EXPECT_EQ(ZStreamRead(r, buf.data(), static_cast<UINT>(buf.size())), c.code);
        // Cleared so that the error checked below must have been set by the second read.
        SetLastError(0);
        EXPECT_EQ(ZStreamRead(r, buf.data(), 1), c.code);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
        ZStreamCloseRead(r);
    }
}

} // namespace

namespace {

std::string ZlibBest(const std::string& plain)
{
    // Goes in as the room available and comes back as the bytes used, which is why the string is
    // resized afterwards.
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size(),
              Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

TEST(ContainerDamageTest, EntryInflatingFarBeyondItsSizeIsRefusedEarly)
{
    // 16 MiB of zeros packed at the best level: a ratio of about 1000, which
    // the writer's level never reaches. Reading once delivered all of it.
    const std::string zeros(16u << 20, '\0');
    const std::string bomb = ZlibBest(zeros);
    const std::string path = TestPath("bomb.xx");
    WriteFileBytes(path, ContainerBuilder().RawEntry("-", bomb, Crc32(zeros)).Bytes());
    const EntryRead read = ReadEntry(path, "-", 1u << 16);
    EXPECT_EQ(read.read, ZSTREAM_E_DAMAGED);
    EXPECT_EQ(read.error, static_cast<DWORD>(ERROR_BAD_FORMAT));
    // The bound is 256 times the packed size plus one chunk. At a ratio of about 1000 the 16 MiB
    // pack into some 16 KiB, so about 4 MiB may come out before the refusal.
    EXPECT_LE(read.data.size(), 256 * bomb.size() + (1u << 16));

    // The writer's own level on the most repetitive bytes reads in full.
    const std::string dense(8u << 20, '\0');
    WriteFileBytes(path, ContainerBuilder().Entry("-", dense).Bytes());
    const EntryRead whole = ReadEntry(path, "-", 1u << 16);
    EXPECT_EQ(whole.read, 0);
    EXPECT_EQ(whole.data.size(), dense.size());
}

// Noise repeated in 4 KiB blocks: deflate packs it about sixtyfold, well
// inside the ratio that the writer's level allows.
std::string RepeatedNoise(size_t size)
{
    // A block of 4 KiB fits well inside deflate's 32 KiB window, so each repeat can be coded as a
    // match with the block before it.
    const std::string block = NoiseLike(4096, 5);
    std::string s;
    while (s.size() < size)
        s += block;
    s.resize(size);
    return s;
}

TEST(ContainerDamageTest, NoEntryInflatesPastTheCeilingWhateverItsRatio)
{
    constexpr size_t kCeiling = 2u << 20;
    static_assert(kCeiling < ZSTREAM_PLAIN_CEILING);
    // Has to be a named object: its destructor restores the old ceiling at the end of the test,
    // also when an ASSERT returns early, while a temporary would restore it at once.
    const LoweredCeiling lowered(kCeiling);
    const std::string path = TestPath("big.xx");
    const UINT chunk = 1u << 16;

    // Four times the ceiling at a ratio the bound by ratio lets through.
    const std::string big = RepeatedNoise(4 * kCeiling);
    const std::string packed = ZlibBest(big);
    // Makes sure the ceiling is what refuses this entry. Packed about sixtyfold, 8 MiB take some
    // 140 KB, and 256 times that is far above 8 MiB, so the bound by ratio does not apply.
    ASSERT_GT(256 * packed.size(), big.size());
    WriteFileBytes(path, ContainerBuilder().RawEntry("-", packed, Crc32(big)).Bytes());
    const EntryRead refused = ReadEntry(path, "-", chunk);
    EXPECT_EQ(refused.read, ZSTREAM_E_DAMAGED);
    EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_BAD_FORMAT));
    // No extra chunk is allowed here: the bytes delivered before the refusal must stay within the
    // ceiling itself.
    EXPECT_LE(refused.data.size(), kCeiling);

    // An entry of the ceiling's size, as the writer makes it, reads whole.
    const std::string largest = RepeatedNoise(kCeiling);
    WriteFileBytes(path, ContainerBuilder().Entry("-", largest).Bytes());
    const EntryRead whole = ReadEntry(path, "-", chunk);
    EXPECT_EQ(whole.read, 0);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 2 MiB.
    EXPECT_TRUE(whole.data == largest);
}

} // namespace
