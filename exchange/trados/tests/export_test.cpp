// The Trados exchange text: segments rendered per source format, units of
// both sides in their code pages, the language table and the messages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "exchange/tradosexport.h"
#include "exchange/tradosrender.h"
#include "otfdoc.h"
#include "sklwriter.h"

namespace {

// Opening of the internal style group as it appears in the output; each use in an expected string
// is ended by its own "}".
const std::string kIn = "{\\cs6\\f1\\cf6\\lang1024 ";

// Appends one item. Most lists need only paragraph 1 and no tag id, hence the defaults; tags
// looked up in a skeleton must pass their id.
void Add(CList<CSegment, CSegment&>& list, DWORD flags, LONG seg, const char16_t* text, LONG para = 1,
         LONG tag = 0)
{
    CSegment item;
    item.m_dwFlags = flags;
    item.m_nSegNum = seg;
    item.m_nPara = para;
    item.m_nTagId = tag;
    item.m_strText = text;
    static_cast<CUndoSegList::CBaseList&>(list).AddTail(item);
}

typedef CList<CSegment, CSegment&> SegList;

// One RTF paragraph: a bold word and a hyperlink field from the skeleton.
void RtfParagraph(SegList& list, const char16_t* hello, const char16_t* world, const char16_t* link)
{
    // Gives the list a head item without text, which the writers can step over to reach the first
    // text.
    Add(list, SEG_FILE, 0, u"<file>", 0);
    Add(list, SEG_PARA, 1, u"<p>");
    Add(list, SEG_TEXT, 1, hello);
    Add(list, SEG_BOLD, 1, u"<g type=\"bold\">");
    Add(list, SEG_TEXT | SEG_BOLD, 1, world);
    Add(list, SEG_BOLD | SEG_CLOSING, 1, u"</g>");
    Add(list, SEG_GROUP, 1, u"<g id=\"1\">", 1, 1);
    Add(list, SEG_TEXT, 1, link);
    Add(list, SEG_GROUP | SEG_CLOSING, 1, u"</g>", 1, 1);
    Add(list, SEG_PARA | SEG_CLOSING, 1, u"</p>");
}

class TradosExport : public testing::Test {
protected:
    // Renders one segment with a new CTradosRender, so no tag or style state passes between cases.
    // The styles are closed at the end as DoExportTradosFile does it.
    std::string Render(const char* dataType, SegList& list, long segment, UINT cp = 1252)
    {
        doc.dataType = dataType;
        CTradosRender render(doc.view);
        render.Tags().SetDocumentPath(TestPath("doc.ttx").c_str());
        // The head is passed as the start, so a list must not have its first text there.
        POSITION pos = list.GetHeadPosition();
        CString out;
        render.WriteSegment(pos, segment, list, cp, &out);
        render.Styles().Close(&out);
        return std::string(out);
    }
    TestDoc doc;
};

TEST_F(TradosExport, RtfDocumentWithItsSkeletonToExactBytes)
{
    // Tag 1 opens with two pieces that are joined without a blank and closes with "}}". The
    // expected field shows both braces and the double blank kept.
    SklFile("k63rtf").Para(1, {{"{\\field  {\\fldinst", "HYPERLINK x}}{\\fldrslt "}}, {{"}}"}}).Save("doc.skl");
    doc.dataType = "RTF";
    doc.sourceLang = "EN-US";
    doc.targetLang = "JA";
    RtfParagraph(doc.source, u"Hello ", u"world", u"link");
    // The last character is 83 5C in code page 932, and its second byte equals a backslash. It
    // must not be doubled, while the real braces around it must be escaped.
    RtfParagraph(doc.tran, u"\u3053\u3093 ", u"\u4e16\u754c", u"{\u30bd}");
    // A unit whose side is only "$" or "K" is no unit; an empty translation neither.
    Add(doc.source, SEG_TEXT, 2, u"$", 2);
    Add(doc.tran, SEG_TEXT, 2, u"$", 2);
    // The source is exactly "K" and the translation is ordinary text: one refused side is enough
    // to drop the pair.
    Add(doc.source, SEG_TEXT, 3, u"K", 3);
    Add(doc.tran, SEG_TEXT, 3, u"Kette", 3);
    Add(doc.source, SEG_TEXT, 4, u"Empty", 4);
    Add(doc.tran, SEG_PARA, 4, u"<p>", 4);
    // Checks that a real backslash is doubled and that the accented letter becomes the single byte
    // E9 of code page 1252.
    Add(doc.source, SEG_TEXT, 5, u"C:\\x \u00e9", 5);
    Add(doc.tran, SEG_TEXT, 5, u"C:\\y", 5);
    const std::string out = TestPath("units.txt");
    // The old content must be gone afterwards, which shows that the export empties the file before
    // appending.
    WriteBytes(out, "old");
    CString message;
    ASSERT_TRUE(ExportTradosDocument(doc.view, TestPath("doc.ttx").c_str(), out.c_str(), message));
    EXPECT_EQ(std::string(message), "Trados export complete.");
    EXPECT_EQ(ReadBytes(out), "<TrU>\r\n"
                              "<Seg L=EN_US>Hello {\\b world}{\\field  {\\fldinstHYPERLINK x}}{\\fldrslt link}}\r\n"
                              "<Seg L=JA_01>\x82\xb1\x82\xf1 {\\b \x90\xa2\x8a\x45}{\\field  {\\fldinstHYPERLINK x}}"
                              "{\\fldrslt \\{\x83\x5c\\}}}\r\n"
                              "</TrU>\r\n"
                              "<TrU>\r\n"
                              "<Seg L=EN_US>C:\\\\x \xe9\r\n"
                              "<Seg L=JA_01>C:\\\\y\r\n"
                              "</TrU>\r\n");
    // Appending through the file writer adds the same units again.
    CTradosSides sides;
    ASSERT_TRUE(CheckTradosLanguages("EN-US", "JA", sides, message));
    const CTradosFileResult again = DoExportTradosFile(doc.view, TestPath("doc.ttx").c_str(), out.c_str(), sides);
    // Of five segments only 1 and 5 give a unit.
    EXPECT_EQ(again.units, 2);
    EXPECT_FALSE(again.skeletonMissing);
}

// Renders segment 1 of small lists and compares the exact text, one row per format or special
// case.
TEST_F(TradosExport, RenderingCasesByFormat)
{
    SegList html, xml, mif, mifTwo;
    Add(html, SEG_PARA, 0, u"<p>");
    Add(html, SEG_TEXT, 1, u"a ");
    Add(html, SEG_BOLD, 1, u"<g type=\"bold\">");
    Add(html, SEG_TEXT, 1, u"b");
    // The closing tag lies behind the last text and must still be written.
    Add(html, SEG_BOLD | SEG_CLOSING, 1, u"</g>");
    Add(xml, SEG_PARA, 0, u"<p>");
    // In XML, < and & become entities, each in its own internal group, with the plain text between
    // them outside.
    Add(xml, SEG_TEXT, 1, u"a<b & c");
    Add(mif, SEG_PARA, 0, u"<p>");
    // Bold and italic opened side by side share one group and one code, <:bi>, and close the same
    // way.
    Add(mif, SEG_BOLD, 1, u"<g type=\"bold\">");
    Add(mif, SEG_ITALIC, 1, u"<g type=\"italic\">");
    Add(mif, SEG_TEXT, 1, u"x");
    Add(mif, SEG_ITALIC | SEG_CLOSING, 1, u"</g>");
    Add(mif, SEG_BOLD | SEG_CLOSING, 1, u"</g>");
    Add(mif, SEG_PARA | SEG_CLOSING, 1, u"</p>");
    Add(mifTwo, SEG_PARA, 0, u"<p>");
    Add(mifTwo, SEG_TEXT, 1, u"One.");
    // A MIF paragraph comes out whole: asking for segment 1 also returns segment 2 on a line of
    // its own. The tab and the < behind it share one group.
    Add(mifTwo, SEG_TEXT, 2, u"Two\t<");
    Add(mifTwo, SEG_PARA | SEG_CLOSING, 2, u"</p>");
    const struct {
        const char* dataType;
        SegList* list;
        std::string expected;
    } cases[] = {
        {"HTML", &html, "a " + kIn + "<B>}b" + kIn + "</B>}"},
        {OTF_XML_DATATYPE, &xml, "a" + kIn + "&lt;}b " + kIn + "&amp;} c"},
        {"MIF", &mif, kIn + "<:bi>}x" + kIn + "<:/bi>}"},
        {"MIF", &mifTwo, "One.\nTwo" + kIn + "<:t><:lt>}"},
        {"FOU", &xml, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render(c.dataType, *c.list, 1), c.expected) << c.dataType;
}

// Tag 1 starts with a brace that closes nothing and a \par; tag 2 has its \par inside the group.
// Both must come out as a plain balanced group, followed by the line break that ends an RTF
// segment.
TEST_F(TradosExport, RtfSegmentLosesParagraphMarksAndStrayBraces)
{
    SklFile("k63rtf").Para(1, {{"}\\par {\\i "}, {"{\\b\\par "}}, {{"}"}, {"}"}}).Save("doc.skl");
    const struct {
        long tag;
        const char* expected;
    } cases[] = {
        {1, "x{\\i y}\n"},
        {2, "x{\\b y}\n"},
    };
    // A new list for each case, so that the tag id alone decides which skeleton entry is used.
    for (const auto& c : cases) {
        SegList list;
        Add(list, SEG_FILE, 0, u"<file>", 0);
        Add(list, SEG_TEXT, 1, u"x");
        Add(list, SEG_GROUP, 1, c.tag == 1 ? u"<g id=\"1\">" : u"<g id=\"2\">", 1, c.tag);
        Add(list, SEG_TEXT, 1, u"y");
        Add(list, SEG_GROUP | SEG_CLOSING, 1, u"</g>", 1, c.tag);
        EXPECT_EQ(Render("RTF", list, 1), c.expected) << c.tag;
    }
}

// The group marked as a jump loses \f2 but keeps the blank after it, hence "{ HYPERLINK". The
// standalone tag behind the group is written after the closing braces.
TEST_F(TradosExport, RtfJumpHotspotLosesItsFontsAndTakesItsTarget)
{
    // The "-" entries fill the places of lower ids, so that the group is number 3 and the
    // standalone tag number 4.
    SklFile("k63rtf")
        .Para(1, {{"-"}, {"-"}, {"{\\field{\\fldinst {\\f2 HYPERLINK x}}{\\fldrslt "}},
              {{"-"}, {"-"}, {"}}"}}, {}, {}, {{"-"}, {"-"}, {"-"}, {"{\\v target}"}})
        .Save("doc.skl");
    SegList list;
    Add(list, SEG_FILE, 0, u"<file>", 0);
    Add(list, SEG_TEXT, 1, u"See ");
    Add(list, SEG_GROUP, 1, u"<g type=\"jump\" id=\"3\">", 1, 3);
    Add(list, SEG_TEXT, 1, u"here");
    Add(list, SEG_GROUP | SEG_CLOSING, 1, u"</g>", 1, 3);
    Add(list, SEG_STANDALONE, 1, u"<x id=\"4\"/>", 1, 4);
    EXPECT_EQ(Render("RTF", list, 1), "See {\\field{\\fldinst { HYPERLINK x}}{\\fldrslt here}}{\\v target}\n");
}

// Covers the whole route of an insertion: the generic of paragraph 1 asks for paragraph 2, which
// is rendered, escaped for the attribute and put in place of the instruction.
TEST_F(TradosExport, XmlGenericInsertsItsParagraphRendered)
{
    // "1.1" is the first generic of paragraph 1 and "2.1" that of paragraph 2. Their instructions
    // point at each other's paragraph, which makes a circle.
    WriteBytes(TestPath("doc.skl"), "<?xml version=\"1.0\"?>\n<skl><file><extract>\n"
                                    "<g p=\"1.1\">img alt=\"<?QXMLEXT:insert p=\"2\" attrib=\"YES\"?>\"/</g>\n"
                                    "<g p=\"2.1\">g <?QXMLEXT:insert p=\"1\"?></g>\n"
                                    "</extract></file></skl>\n");
    SegList list;
    Add(list, SEG_FILE, 0, u"<file>", 0);
    Add(list, SEG_PARA, 0, u"<p>", 1);
    Add(list, SEG_TEXT, 1, u"see ", 1);
    Add(list, SEG_STANDALONE, 1, u"<x id=\"1\"/>", 1, 1);
    Add(list, SEG_PARA | SEG_CLOSING, 1, u"</p>", 1);
    // Paragraph 2 carries segment 2, yet it must appear while segment 1 is rendered, because
    // insertion goes by paragraph number.
    Add(list, SEG_PARA, 0, u"<p>", 2);
    Add(list, SEG_TEXT, 2, u"a\"b", 2);
    Add(list, SEG_GROUP, 2, u"<g id=\"1\">", 2, 1);
    Add(list, SEG_TEXT, 2, u"c", 2);
    Add(list, SEG_GROUP | SEG_CLOSING, 2, u"</g>", 2, 1);
    Add(list, SEG_PARA | SEG_CLOSING, 2, u"</p>", 2);
    // Paragraph 2 inserts paragraph 1, which inserts paragraph 2 again: that
    // insertion is left out.
    // Inside the attribute, every escape opens the internal style and every
    // other character closes it, the inserted paragraph's own groups included.
    const std::string g = kIn + kIn + "&lt;}g }" + kIn + kIn + "&gt;}}";
    const std::string endG = kIn + kIn + "&lt;}/g" + kIn + "&gt;}}";
    EXPECT_EQ(Render(OTF_XML_DATATYPE, list, 1),
              "see " + kIn + "<img alt=\"}a" + kIn + "&quot;}b" + g + "c" + endG + kIn + "\"/>}");
}

// Both segments come back from one rendering as two lines, and the lines of the two sides are
// paired by place. The expected file holds each sentence once, although the export loop also meets
// segment 2 by itself.
TEST_F(TradosExport, MifParagraphOfTwoSegmentsGivesTwoUnits)
{
    doc.dataType = "MIF";
    doc.sourceLang = "EN-US";
    doc.targetLang = "DE";
    // Builds both sides with the same structure and different text, so that any difference in
    // pairing comes from the export.
    for (SegList* list : {static_cast<SegList*>(&doc.source), static_cast<SegList*>(&doc.tran)}) {
        Add(*list, SEG_FILE, 0, u"<file>", 0);
        Add(*list, SEG_PARA, 0, u"<p>");
        Add(*list, SEG_TEXT, 1, list == &doc.source ? u"One." : u"Eins.");
        Add(*list, SEG_TEXT, 2, list == &doc.source ? u"Two." : u"Zwei.");
        Add(*list, SEG_PARA | SEG_CLOSING, 2, u"</p>");
    }
    // A third source line without a partner is dropped.
    Add(doc.source, SEG_PARA, 0, u"<p>", 2);
    Add(doc.source, SEG_TEXT, 3, u"Extra", 2);
    const std::string out = TestPath("mif.txt");
    CString message;
    ASSERT_TRUE(ExportTradosDocument(doc.view, TestPath("doc.ttx").c_str(), out.c_str(), message));
    EXPECT_EQ(ReadBytes(out), "<TrU>\r\n<Seg L=EN_US>One.\r\n<Seg L=DE_DE>Eins.\r\n</TrU>\r\n"
                              "<TrU>\r\n<Seg L=EN_US>Two.\r\n<Seg L=DE_DE>Zwei.\r\n</TrU>\r\n");
}

TEST_F(TradosExport, LanguageAndFormatMessages)
{
    UINT cp = 7;
    CString name = "unchanged";
    // The lookup is case-sensitive: "en-us" is unknown, returns 0 and leaves both outputs as they
    // were.
    EXPECT_EQ(GetTradosLangCP("en-us", cp, name), 0);
    EXPECT_EQ(cp, 7u);
    // A row can exist without a name. It returns 1 with code page 950 and an empty name, and
    // CheckLanguage turns the empty name into a refusal.
    EXPECT_EQ(GetTradosLangCP("ZH-XM", cp, name), 1);
    EXPECT_EQ(cp, 950u);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(GetTradosLangCP("HE", cp, name), 1);
    EXPECT_EQ(std::string(name), "IW_01");

    CTradosSides sides;
    CString message;
    EXPECT_FALSE(CheckTradosLanguages("EN-US", "ZH-XM", sides, message));
    // Only the beginning and the end are compared, since the description between the quotes comes
    // from GetLangDescription.
    EXPECT_EQ(std::string(message).rfind("The language \"", 0), 0u) << std::string(message);
    EXPECT_NE(std::string(message).find("\" is not supported for Trados export."), std::string::npos);

    // The code page is checked before the name: a row without a name whose
    // code page is missing reports the code page.
    const auto without950 = [](UINT cp) { return cp != 950; };
    EXPECT_FALSE(CheckTradosLanguages("EN-US", "ZH-TW", sides, message, without950));
    EXPECT_EQ(std::string(message), "Code page 950 is not installed in this PC.");
    // Here the source side fails, so the target is not looked at.
    EXPECT_FALSE(CheckTradosLanguages("ZH-XM", "DE", sides, message, without950));
    EXPECT_EQ(std::string(message), "Code page 950 is not installed in this PC.");
    // Code page 932 is still accepted by the same function, so the refusals above concern 950
    // alone. The values from the failed calls are overwritten.
    EXPECT_TRUE(CheckTradosLanguages("EN-US", "JA", sides, message, without950));
    EXPECT_EQ(sides.targetCodePage, 932u);
    EXPECT_EQ(std::string(sides.targetName), "JA_01");

    doc.dataType = "FOU";
    EXPECT_FALSE(CheckTradosFormat(doc.view, message));
    EXPECT_EQ(std::string(message),
              "Export to Trados is only supported for RTF, HTML, XML/SGML and MIF format source files.");
}

// The language XX is refused, and the earlier content of the file must survive because the check
// runs before EmptyFile.
TEST_F(TradosExport, LanguageCheckFailsBeforeTheFileIsTouched)
{
    doc.dataType = "RTF";
    doc.sourceLang = "XX";
    doc.targetLang = "DE";
    const std::string out = TestPath("kept.txt");
    WriteBytes(out, "kept");
    CString message;
    EXPECT_FALSE(ExportTradosDocument(doc.view, "doc.ttx", out.c_str(), message));
    EXPECT_EQ(ReadBytes(out), "kept");
}

TEST_F(TradosExport, OutputThatCannotBeOpenedIsAnError)
{
    doc.dataType = "RTF";
    doc.sourceLang = "EN-US";
    doc.targetLang = "DE";
    CString message;
    // The folder does not exist, so opening fails both for emptying and for appending.
    const std::string out = TestPath("no-such-folder/units.txt");
    EXPECT_FALSE(ExportTradosDocument(doc.view, "doc.ttx", out.c_str(), message));
    EXPECT_EQ(std::string(message), "The file " + out + " could not be opened for writing: nothing was exported.");
    CTradosSides sides;
    CheckTradosLanguages("EN-US", "DE", sides, message);
    // Called directly, because ExportTradosDocument already gives up in EmptyFile and would not
    // reach the append.
    EXPECT_FALSE(DoExportTradosFile(doc.view, "doc.ttx", out.c_str(), sides).opened);
}

// No skeleton is saved under this name and the paragraph has a group that needs one. The export
// succeeds, and the message carries the note after a blank line.
TEST_F(TradosExport, MissingSkeletonIsReported)
{
    doc.dataType = "RTF";
    doc.sourceLang = "EN-US";
    doc.targetLang = "DE";
    RtfParagraph(doc.source, u"Hello ", u"world", u"link");
    RtfParagraph(doc.tran, u"Hallo ", u"Welt", u"Verweis");
    const std::string docPath = TestPath("lonely.ttx");
    CString message;
    ASSERT_TRUE(ExportTradosDocument(doc.view, docPath.c_str(), TestPath("lonely.txt").c_str(), message));
    EXPECT_EQ(std::string(message),
              "Trados export complete.\n\nNo skeleton was found for " + docPath + ": the tags of its units were left out.");
}

// Two runs over the same list: the first is stopped by the language, the second goes through with
// one unreadable document in the middle.
TEST_F(TradosExport, ListReportsUnreadableDocumentsAndChecksLanguagesFirst)
{
    CStringList docs;
    docs.AddTail("good1");
    docs.AddTail("bad");
    docs.AddTail("good2");
    int loads = 0;
    // Stands in for reading a file. The document exists only until the loader returns, so the
    // exporter has to finish with it inside use.
    CTradosLoader load = [&](const CString& path, const std::function<void(COTFDocument&)>& use) {
        ++loads;
        if (path == "bad")
            return false;
        TestDoc one;
        one.dataType = "HTML";
        // The writers start behind the position they are given.
        Add(one.source, SEG_FILE, 0, u"<file>", 0);
        Add(one.tran, SEG_FILE, 0, u"<file>", 0);
        Add(one.source, SEG_TEXT, 1, path == "good1" ? u"A" : u"B");
        Add(one.tran, SEG_TEXT, 1, path == "good1" ? u"a" : u"b");
        use(one.view);
        return true;
    };
    const std::string out = TestPath("list.txt");
    WriteBytes(out, "kept");
    CString message;
    EXPECT_FALSE(ExportTradosList(docs, out.c_str(), "en-us", "DE", load, message));
    // With a refused language no document is loaded and the file keeps its content.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(ReadBytes(out), "kept");

    // FALSE although units were written: "bad" is counted as 1 of 3, and the document after it is
    // still exported, in list order.
    EXPECT_FALSE(ExportTradosList(docs, out.c_str(), "EN-US", "DE", load, message));
    EXPECT_EQ(std::string(message),
              "Trados export finished, but 1 of 3 documents could not be read and were left out:\nbad");
    EXPECT_EQ(ReadBytes(out), "<TrU>\r\n<Seg L=EN_US>A\r\n<Seg L=DE_DE>a\r\n</TrU>\r\n"
                              "<TrU>\r\n<Seg L=EN_US>B\r\n<Seg L=DE_DE>b\r\n</TrU>\r\n");
}

} // namespace
