// Containers in a caller's COM stream: written only when complete, read
// back, and the stream always left to the caller.
#include "container_bytes.h"
#include "memory_stream.h"

#include "afx/exceptions.h"
#include "textcore/zfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {


// Mode "m" accepts containers only, so bytes that are none cannot pass for an entry's text. The
// text for a failed open differs from every entry expected here.
std::string ReadEntryOf(MemoryStream& stream, const char* entry)
{
    CZFile file(entry, "m");
    if (!file.OpenStream("stream", CFile::modeRead, &stream))
        return "<no open>";
    std::string out;
    char buf[4096];
    while (UINT n = file.Read(buf, sizeof buf))
        out.append(buf, n);
    file.Close();
    return out;
}

TEST(ZFileStreamTest, ContainerIsWrittenToTheStreamWhenComplete)
{
    // Despite the name, this is the old text of "-". It is long so that the new container comes
    // out far shorter and the stream has to be cut.
    const std::string longSkl = NoiseLike(300000);
    MemoryStream stream;
    stream.data = ContainerBuilder().Entry("skl", "skeleton").Entry("-", longSkl).Bytes();
    const std::string before = stream.data;
    {
        CZFile file;
        ASSERT_TRUE(file.OpenStream("stream", kCreateWrite, &stream));
        file.Write("doc", 3);
        // Until Close the caller's stream must not change at all.
        EXPECT_TRUE(stream.data == before);
        file.Close();
    }
    // The stream ends with the (shorter) new container.
    EXPECT_TRUE(stream.data == ContainerBuilder().Entry("skl", "skeleton").Entry("-", "doc").Bytes());
    EXPECT_EQ(ReadEntryOf(stream, "skl"), "skeleton");
    EXPECT_EQ(ReadEntryOf(stream, "-"), "doc");
    EXPECT_EQ(stream.refs, 1u);

    const std::string saved = stream.data;
    // No modeCreate this time: an existing entry is to be replaced, and Abort must leave the
    // stream as saved.
    CZFile aborted("skl", nullptr);
    ASSERT_TRUE(aborted.OpenStream("stream", CFile::modeWrite, &stream));
    aborted.Write("new skeleton", 12);
    aborted.Abort();
    EXPECT_TRUE(stream.data == saved);
    EXPECT_EQ(stream.refs, 1u);
}

TEST(ZFileStreamTest, StreamThatGivesNoStatusIsRefused)
{
    MemoryStream stream;
    stream.data = ContainerBuilder().Entry("-", "doc").Bytes();
    stream.failStat = true;
    CZFile writer;
    CFileException error;
    // Given an error record, OpenStream reports the refusal by its result.
    EXPECT_FALSE(writer.OpenStream("stream", kCreateWrite, &stream, &error));
    CZFile reader(nullptr, "m");
    EXPECT_FALSE(reader.OpenStream("stream", CFile::modeRead, &stream, &error));
    // Neither attempt may have touched the stream.
    EXPECT_TRUE(stream.data == ContainerBuilder().Entry("-", "doc").Bytes());
}

} // namespace
