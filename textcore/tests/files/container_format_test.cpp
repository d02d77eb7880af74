// The container's byte format: what the writer puts down is exactly zlib's
// level-1 stream in the documented framing, and containers assembled by an
// independent writer read back here.
#include "container_bytes.h"
#include "container_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name only labels failures; plain is the uncompressed text handed to the writer.
struct Payload {
    const char* name;
    std::string plain;
};

// With the empty payload the write loop below runs no pass, so its entry is opened and finished
// without a single ZStreamWrite.
std::vector<Payload> Payloads()
{
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"short text", TextLike(1000)},
        // Several full 128 KiB buffers of compressed output.
        {"long text", TextLike(3000000)},
        {"incompressible", NoiseLike(300000)},
    };
}

TEST(ContainerFormatTest, WrittenEntriesAreWhatZlibGivesAtLevelOne)
{
    const std::string path = TestPath("doc.xx");
    for (const Payload& p : Payloads()) {
        // The same text must give the same bytes however the calls cut it up: 3,000,000 bytes go
        // in as three calls with the largest chunk (1,048,576 twice, then 902,848).
        for (UINT chunk : {7u, 4096u, 1u << 20}) {
            // Seven bytes at a time, the long text alone would take 428,572 calls, so that chunk
            // size is left to the three small payloads.
            if (chunk == 7 && p.plain.size() > 100000)
                continue;
            // Each pass creates the container anew on the same path, so the comparison sees only
            // what this pass wrote.
            ZStream* z = ZStreamOpen(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            ASSERT_NE(z, nullptr);
            ASSERT_EQ(ZStreamOpenEntry(z, "skl", 1), 0);
            for (size_t at = 0; at < p.plain.size(); at += chunk) {
                // The last piece may be short: 1000 bytes in sevens are 142 full pieces and one of
                // 6.
                const size_t n = std::min<size_t>(chunk, p.plain.size() - at);
                ASSERT_EQ(ZStreamWrite(z, p.plain.data() + at, static_cast<UINT>(n)), 0);
            }
            // Starting the next entry finishes the first.
            ASSERT_EQ(ZStreamAddEntry(z, NULL, 1), 0);
            ASSERT_EQ(ZStreamWrite(z, "tail", 4), 0);
            ASSERT_EQ(ZStreamClose(z), 0);

            // A NULL name is stored as "-", which is why the builder names the second entry so.
            // Comparing whole files covers the names, framing and checksums of both entries as
            // well as their compressed data.
            const std::string expected = ContainerBuilder().Entry("skl", p.plain).Entry("-", "tail").Bytes();
            EXPECT_TRUE(ReadFileBytes(path) == expected) << p.name << ", chunks of " << chunk;
        }
    }
}

TEST(ContainerFormatTest, EmptyEntryIsTheEightByteStreamWithCrcZero)
{
    const std::string path = TestPath("empty.xx");
    ASSERT_EQ(WriteEntry(path, NULL, ""), 0);
    // The framing spelled out: signature, name length, name, length of the compressed stream, the
    // stream, CRC of the plain text. That makes 8 + 4 + 1 + 4 + 8 + 4 = 29 bytes. The explicit 8
    // for the string is needed because the literal holds zero bytes and would otherwise end after
    // three.
    const std::string expected = std::string("QuonARCH") + Le32(1) + "-" + Le32(8) +
                                 std::string("\x78\x01\x03\x00\x00\x00\x00\x01", 8) + Le32(0);
    EXPECT_TRUE(ReadFileBytes(path) == expected);

    const EntryRead read = ReadEntry(path, "-");
    EXPECT_EQ(read.find, 0);
    EXPECT_EQ(read.read, 0);
    EXPECT_EQ(read.data, "");
}

TEST(ContainerFormatTest, ContainersFromAnIndependentWriterRead)
{
    // 255 characters is the longest name an entry may have; NamesOverTheLimitAreRefused tests the
    // limit itself.
    const std::string name255(255, 'n');
    const std::string big = TextLike(2000000);
    const std::string path = TestPath("hand.xx");
    // "SKL" and "skl" are two entries, since names are matched with regard to case. Of the two
    // entries named "-" the search must find the first, so the second text is expected in none of
    // the cases.
    WriteFileBytes(path, ContainerBuilder()
                             .Entry("SKL", "upper")
                             .Entry("skl", "lower")
                             .Entry(name255, NoiseLike(200000))
                             .Entry("-", big)
                             .Entry("-", "second of the name")
                             .Entry("8k", TextLike(8192))
                             .Entry("e", "")
                             .Bytes());
    struct Case {
        const char* sought;
        std::string expected;
        UINT chunk;
    } cases[] = {
        {"SKL", "upper", 1},
        {"skl", "lower", 1},
        {name255.c_str(), NoiseLike(200000), 4096},
        {"-", big, 4096},
        {NULL, big, 1u << 20},
        {"8k", TextLike(8192), 1},
        // An exact multiple of the read size: the last read delivers 0 bytes.
        {"8k", TextLike(8192), 4096},
        {"e", "", 1},
    };
    for (const Case& c : cases) {
        const EntryRead read = ReadEntry(path, c.sought, c.chunk);
        // NULL cannot be made into a string, so it gets a label of its own, and the long name is
        // cut to eight characters: "nnnnnnnn/4096".
        const std::string label = std::string(c.sought ? c.sought : "NULL").substr(0, 8) + "/" + std::to_string(c.chunk);
        EXPECT_EQ(read.find, 0) << label;
        EXPECT_EQ(read.read, 0) << label;
        EXPECT_TRUE(read.data == c.expected) << label;
    }
}

TEST(ContainerFormatTest, ReadingOnAfterTheEndDeliversNothing)
{
    const std::string path = TestPath("end.xx");
    WriteFileBytes(path, ContainerBuilder().Entry("-", "abc").Bytes());
    ZStream* z = ZStreamOpenRead(path.c_str());
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(ZStreamFindEntry(z, "-"), 0);
    char buf[3];
    EXPECT_EQ(ZStreamRead(z, buf, 3), 3);
    // The end and the CRC test come with a call that delivers nothing.
    EXPECT_EQ(ZStreamRead(z, buf, 3), 0);
    EXPECT_EQ(ZStreamRead(z, buf, 3), 0);
    // Past the end the answer stays 0, also for a request of no bytes, and the handle still closes
    // without error.
    EXPECT_EQ(ZStreamRead(z, buf, 0), 0);
    EXPECT_EQ(ZStreamCloseRead(z), 0);
}

TEST(ContainerFormatTest, SignatureOnlyContainer)
{
    const std::string path = TestPath("bare.xx");
    WriteFileBytes(path, "QuonARCH");
    const EntryRead read = ReadEntry(path, "-");
    // A bare signature is a valid container with no entries: it opens, and the search then runs
    // into the end of the file.
    EXPECT_EQ(read.find, ZSTREAM_E_SHORT);
    EXPECT_EQ(read.error, static_cast<DWORD>(ERROR_HANDLE_EOF));

    // Without create the first entry is added at offset 8.
    ASSERT_EQ(WriteEntry(path, "-", "doc", CFile::modeReadWrite), 0);
    EXPECT_TRUE(ReadFileBytes(path) == ContainerBuilder().Entry("-", "doc").Bytes());
}

TEST(ContainerFormatTest, FilesWithoutTheSignatureDoNotOpen)
{
    const std::string path = TestPath("other.xx");
    // An empty file, a signature one byte short, and one of full length in the wrong case.
    std::vector<std::string> contents = {"", "QuonARC", "quonarch" + Le32(0)};
    // One byte of the signature is changed in each pass, such as 'Q' to 'q', so a check that
    // skipped any of the eight would show.
    for (size_t i = 0; i < 8; ++i) {
        std::string s = ContainerBuilder().Entry("-", "x").Bytes();
        s[i] ^= 0x20;
        contents.push_back(s);
    }
    for (const std::string& bytes : contents) {
        WriteFileBytes(path, bytes);
        EXPECT_EQ(ZStreamOpenRead(path.c_str()), nullptr) << bytes.substr(0, 8);
        // Without modeCreate a writer must refuse the file too, and the refusal must leave its
        // bytes alone.
        EXPECT_EQ(ZStreamOpen(path.c_str(), CFile::modeReadWrite), nullptr) << bytes.substr(0, 8);
        EXPECT_TRUE(ReadFileBytes(path) == bytes);
    }
}

TEST(ContainerFormatTest, NamesOverTheLimitAreRefused)
{
    const std::string path = TestPath("long.xx");
    ZStream* z = ZStreamOpen(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(ZStreamOpenEntry(z, std::string(256, 'n').c_str(), 1), ZSTREAM_E_SHORT);
    // The refused name does no harm to the handle: the next entry opens on it, and the file ends
    // up holding that one alone, empty because nothing was written to it.
    EXPECT_EQ(ZStreamOpenEntry(z, std::string(255, 'n').c_str(), 1), 0);
    EXPECT_EQ(ZStreamClose(z), 0);
    EXPECT_TRUE(ReadFileBytes(path) == ContainerBuilder().Entry(std::string(255, 'n'), "").Bytes());
}

TEST(ContainerFormatTest, CallsWithoutHandleOrEntry)
{
    EXPECT_EQ(ZStreamAddEntry(NULL, "-", 1), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamOpenEntry(NULL, "-", 1), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamWrite(NULL, "x", 1), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamCloseEntry(NULL), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamClose(NULL), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamAbort(NULL), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamFindEntry(NULL, "-"), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamRead(NULL, NULL, 1), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamCloseRead(NULL), ZSTREAM_E_NOENTRY);

    const std::string path = TestPath("noentry.xx");
    ZStream* w = ZStreamOpen(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ZStreamWrite(w, "x", 1), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamCloseEntry(w), ZSTREAM_E_NOENTRY);
    // Closing without having opened an entry is no error, and the resulting file opens for reading
    // below.
    EXPECT_EQ(ZStreamClose(w), 0);

    ZStream* r = ZStreamOpenRead(path.c_str());
    ASSERT_NE(r, nullptr);
    char c;
    // A read needs a successful ZStreamFindEntry first; opening alone selects no entry.
    EXPECT_EQ(ZStreamRead(r, &c, 1), ZSTREAM_E_NOENTRY);
    EXPECT_EQ(ZStreamCloseRead(r), 0);
}

} // namespace
