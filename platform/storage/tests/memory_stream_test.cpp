// Streams in memory: what is written reads back through the stream and its
// clones, gaps read as zeros, and the block can stay the caller's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "com_ref.h"
#include "storage/stgapi.h"
#include "win/system.h"

using storage_test::Ref;

namespace {

// Returns at most the first 64 bytes, cut to the count that Read reports, and leaves the seek
// position after them. The starting position of the stream doesn't matter.
std::string ReadAll(IStream* stream)
{
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    std::string text(64, '\0');
    ULONG got = 0;
    EXPECT_EQ(S_OK, stream->Read(text.data(), static_cast<ULONG>(text.size()), &got));
    text.resize(got);
    return text;
}

} // namespace

TEST(MemoryStream, WritesSeeksAndClonesShareOneBlock)
{
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(NULL, TRUE, &stream));
    ULONG put = 0;
    ASSERT_EQ(S_OK, stream->Write("abc", 3, &put));
    LARGE_INTEGER past{};
    past.QuadPart = 2;
    // Relative to position 3 after "abc", this moves to 5, so "z" becomes byte 5, bytes 3 and 4
    // form the gap and the size is 6.
    ASSERT_EQ(S_OK, stream->Seek(past, STREAM_SEEK_CUR, nullptr));
    ASSERT_EQ(S_OK, stream->Write("z", 1, &put));
    // The explicit length 6 is needed because the literal alone would end at its first zero.
    EXPECT_EQ(std::string("abc\0\0z", 6), ReadAll(stream.get()));

    Ref<IStream> clone;
    ASSERT_EQ(S_OK, stream->Clone(&clone));
    ULARGE_INTEGER size{};
    size.QuadPart = 2;
    ASSERT_EQ(S_OK, stream->SetSize(size));
    // The clone was taken at size 6, so it can only give "ab" if it shares the shortened block.
    EXPECT_EQ("ab", ReadAll(clone.get()));
    STATSTG stat{};
    ASSERT_EQ(S_OK, clone->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(2u, stat.cbSize.QuadPart);
}

TEST(MemoryStream, ABlockNotDeletedOnReleaseStaysTheCallers)
{
    HGLOBAL block = NULL;
    {
        Ref<IStream> stream;
        ASSERT_EQ(S_OK, CreateStreamOnHGlobal(NULL, FALSE, &stream));
        ASSERT_EQ(S_OK, stream->Write("kept", 4, nullptr));
        ASSERT_EQ(S_OK, GetHGlobalFromStream(stream.get(), &block));
    }
    ASSERT_NE(nullptr, block);
    // GlobalSize may round an allocation up, hence at least 4, and the substr below for the same
    // reason.
    ASSERT_GE(GlobalSize(block), 4u);
    EXPECT_EQ(0, std::memcmp(GlobalLock(block), "kept", 4));
    GlobalUnlock(block);

    // A stream over the caller's block reads it from its start.
    Ref<IStream> again;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(block, TRUE, &again));
    EXPECT_EQ("kept", ReadAll(again.get()).substr(0, 4));
}
