// Workflow containers: translation documents copied in as sub-documents
// and read back through the compound-file layer.
#include <gtest/gtest.h>

#include "exchange/ttdcontainer.h"
#include "ttd_test_files.h"

namespace {

using namespace ttdtest;

// Adds two documents, replaces one of them and opens one by name, reading the file back after each
// round of adding.
TEST(TTDContainer, SubDocumentsRoundTripThroughTheCompoundFile)
{
    const std::string first = SaveDocument("first.duv", "first document", "first skeleton");
    const std::string second = SaveDocument("second.duv", "second document");
    const std::string container = TestPath("job.ttd");
    {
        // The block ends the container's life before the reads, since its destructor commits the
        // root.
        CTTDContainer ttd;
        EXPECT_EQ(ttd.AddTTDSubDocument("first", first.c_str(), container.c_str()), 1);
        EXPECT_EQ(ttd.AddTTDSubDocument("second", second.c_str(), container.c_str()), 1);
    }
    EXPECT_EQ(ReadBack(container, "first", "-"), "first document");
    EXPECT_EQ(ReadBack(container, "first", "skl"), "first skeleton");
    EXPECT_EQ(ReadBack(container, "second", "-"), "second document");
    // The second document was saved without a skeleton, so no such stream may exist.
    EXPECT_EQ(ReadBack(container, "second", "skl"), "<none>");

    // The same name again replaces the sub-document; the others stay.
    {
        CTTDContainer ttd;
        EXPECT_EQ(ttd.AddTTDSubDocument("first", second.c_str(), container.c_str()), 1);
    }
    EXPECT_EQ(ReadBack(container, "first", "-"), "second document");
    // The whole sub-storage is replaced, not merged: the old skeleton must be gone, as the new
    // document has none.
    EXPECT_EQ(ReadBack(container, "first", "skl"), "<none>");
    EXPECT_EQ(ReadBack(container, "second", "-"), "second document");

    CTTDContainer opened;
    // With a path name set, NewTTDSubDocument opens the root by itself.
    opened.SetPathName(container.c_str());
    EXPECT_EQ(opened.NewTTDSubDocument("second"), 1);
    EXPECT_EQ(opened.NewTTDSubDocument("missing"), 0);
}

TEST(TTDContainer, FailuresWriteNothing)
{
    const std::string plain = TestPath("plain.ttd");
    WriteBytes(plain, "not a compound file");
    const std::string doc = SaveDocument("doc.duv", "contents");
    CTTDContainer ttd;
    // The file exists but is no compound file, so it is neither opened nor overwritten.
    EXPECT_EQ(ttd.AddTTDSubDocument("doc", doc.c_str(), plain.c_str()), 0);
    EXPECT_EQ(ReadBytes(plain), "not a compound file");
    // Neither a container path nor a stored path name is there to fall back on.
    EXPECT_EQ(ttd.AddTTDSubDocument("doc", doc.c_str(), ""), 0);
    // A translation document that cannot be read adds nothing.
    const std::string container = TestPath("empty.ttd");
    EXPECT_EQ(ttd.AddTTDSubDocument("gone", TestPath("missing.duv").c_str(), container.c_str()), 0);
    // Closes the container so that the read below sees what was really committed.
    ttd.Release();
    EXPECT_EQ(ReadBack(container, "gone", "-"), "<none>");
    EXPECT_EQ(CTTDContainer().NewTTDSubDocument("x"), 0);
}

} // namespace
