// Choosing the extraction filter and the merge charset; extraction without
// the outside filters installed.
#include <gtest/gtest.h>

#include "afx/msgbox_capture.h"
#include "exchange/otffilters.h"

namespace {

TEST(Filters, ProgIdByExtension)
{
    const struct {
        const char* path;
        const char* progId;
    } cases[] = {{"/a/b.rtf", "K63RTFObj.K63RTFObj.1"}, {"b.SRC", "K63RTFObj.K63RTFObj.1"},
                 {"page.HTML", "K63HTMObj.K63HTMObj.1"}, {"x.htm", "K63HTMObj.K63HTMObj.1"},
                 {"doc.mif", "K63MIFObj.K63MIFObj.1"},  {"t.txt", "K63TXTObj.K63TXTObj.1"},
                 {"d.sgml", "K63QXML.QXMLObj.1"},        {"letter.doc", ""},
                 {"dir.rtf/noext", ""}};
    // The last two paths get an empty ProgID: .doc is not in the table, and the dot of
    // dir.rtf/noext belongs to the directory.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(GetOTFFilterProgID(c.path)), c.progId) << c.path;
}

TEST(Filters, UnknownExtensionReportsBothMessages)
{
    CMessageBoxCapture boxes;
    // ExtractOpenTag goes on after the extension message and fails at the filter too, so the order
    // of the boxes is fixed.
    EXPECT_FALSE(ExtractOpenTag("letter.doc", "a.otf", "a.skl", "utf-8", "EN-US"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Invalid file extension");
    EXPECT_EQ(boxes.Boxes()[1].text, "Failed to load filter DLL.");
    EXPECT_EQ(boxes.Boxes()[1].caption, "Extract OpenTag File");
}

TEST(Filters, MissingFilterReported)
{
    CMessageBoxCapture boxes;
    // The extension is known, so only the creation of the object fails; the test expects no HTML
    // filter registered on the machine.
    EXPECT_FALSE(ExtractOpenTag("page.HTML", "a.otf", "a.skl", "utf-8", "EN-US"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Failed to load filter DLL.");
}

TEST(Filters, MergeWithoutFilterHostCallsNothing)
{
    EXPECT_FALSE(MergeOpenTag(nullptr, "a.rtf", "a.otf", "a.skl", 1252, "RTF"));
}

TEST(Filters, MergeCharset)
{
    EXPECT_EQ(std::string(GetMergeCharset(0)), "");
    EXPECT_EQ(std::string(GetMergeCharset(65001)), "UTF-8");
    // Only a non-empty name is asked for, so the table may name 1252 in its own way; 65001 must
    // give exactly UTF-8.
    EXPECT_NE(std::string(GetMergeCharset(1252)), "");
}

} // namespace
