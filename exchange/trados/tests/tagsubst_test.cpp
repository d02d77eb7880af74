// Tag substitution: tags of a segment replaced by their skeleton markup,
// the white-space rules of skeleton text and the XML skeleton's inserts.
#include <gtest/gtest.h>

#include "exchange/sklparse.h"
#include "exchange/tagsubst.h"
#include "otfdoc.h"
#include "sklwriter.h"

namespace {

class TagSubst : public testing::Test {
protected:
    // The flag is global, so a value left by another test would otherwise leak into this one.
    void SetUp() override { g_bHTMLSkl = 0; }

    // The substitution of a document of the data type whose skeleton is
    // saved beside it.
    CTagSubstitution& Make(const char* dataType, const char* docName = "doc.txt")
    {
        doc.dataType = dataType;
        // Each call replaces the substitution, which drops its open tags, style state and
        // skeleton. A test can therefore call Make once per case.
        subst = std::make_unique<CTagSubstitution>(doc.view);
        subst->SetDocumentPath(TestPath(docName).c_str());
        subst->m_styles.m_bStylesOn = TradosKindOf(doc.dataType) == TradosKind::RTF ? 0 : 1;
        return *subst;
    }
    // Only tags produce output; the text between them is left out. Open tags and the style state
    // persist from one call to the next until Make is called again.
    std::string Parse(const char16_t* tags, int para = 1)
    {
        CString out;
        subst->ParseSegment(tags, nullptr, para, &out, &doc.tran, 0);
        return std::string(out);
    }

    TestDoc doc;
    // Declared after doc so that it is destroyed first, since it is built on the view of doc.
    std::unique_ptr<CTagSubstitution> subst;
};

const std::string kIn = "{\\cs6\\f1\\cf6\\lang1024 ";

TEST_F(TagSubst, FormatExportWhiteSpace)
{
    // With styles on, a run of white space shrinks to one blank and a blank before a control word
    // goes. With styles off, blanks stay as they are, but a run with a line break still becomes
    // one blank. Font stripping removes only the control word and its digits: in "x\f12  y" both
    // blanks remain.
    const struct {
        const char* text;
        int stylesOn;
        int fontStrip;
        const char* expected;
    } cases[] = {
        {"a \\b", 1, 0, "a\\b"},
        {"a\\\\ b", 0, 0, "a\\\\ b"},
        {"a\n\nb", 1, 0, "a b"},
        {"a  \tb", 1, 0, "a b"},
        {"a   b", 0, 0, "a   b"},
        {"a\n\tb", 0, 0, "a b"},
        {"x\\f12  y", 0, 1, "x  y"},
        {"x\\f12 y", 0, 1, "x y"},
        {"x\\f2\\b", 0, 1, "x\\b"},
        {"x\\f2\\b", 0, 0, "x\\f2\\b"},
        {"end ", 1, 0, "end "},
    };
    Make("RTF");
    for (const auto& c : cases) {
        subst->m_styles.m_bStylesOn = c.stylesOn;
        subst->m_bFontStrip = c.fontStrip;
        EXPECT_EQ(std::string(subst->FormatExport(c.text)), c.expected) << c.text;
    }
}

TEST_F(TagSubst, FormatCodesByDataType)
{
    // A known type decides the code, even when an id is given too. The closing tag names no type,
    // so its code comes from the tag opened last. Data types without format codes of their own
    // give nothing, and id 0 writes no markup, though in HTML it still opens the style.
    const struct {
        const char* dataType;
        const char16_t* tags;
        std::string expected;
    } cases[] = {
        {"HTML", u"<g type=\"bold\" id=\"3\">", kIn + "<B>"},
        {"HTML", u"<g type=\"bold\" id=\"3\"></g>", kIn + "<B></B>"},
        {"MIF", u"<g type=\"italic\"><g type=\"underlined\"></g></g>", kIn + "<:i><:u><:/u><:/i>"},
        {"RTF", u"<g type=\"bold\"><g type=\"italic\">x</g></g>", "{\\b {\\i }}"},
        {OTF_XML_DATATYPE, u"<g type=\"bold\"></g>", ""},
        {"HTML", u"<g id=\"0\"></g>", kIn},
        {"RTF", u"<g id=\"0\"></g>", ""},
        {"FOU", u"<g type=\"bold\"></g>", ""},
        {"HTML", u"<bpt id=\"1\"/>", ""},
    };
    for (const auto& c : cases) {
        Make(c.dataType);
        EXPECT_EQ(Parse(c.tags), c.expected) << c.dataType << " " << std::string(CString(c.tags));
    }
}

TEST_F(TagSubst, GenericsFootnotesAndPlacesFromTheSkeleton)
{
    // The lists of a paragraph are, in order, opening and closing generics, opening and closing
    // footnotes, and places; the id of a tag counts from 1 within its list. The style opening is
    // expected only from the first Parse, as the style then stays open for the later ones.
    SklFile("k63htm", 1.01)
        .Para(2, {{"<A HREF=x>"}, {"<SPAN>"}}, {{"</A>"}, {"</SPAN>"}}, {{"<FN>"}}, {{"</FN>"}}, {{" \r\n"}, {"<IMG>"}})
        .Para(5, {{"<EM  class=y>"}}, {{"</EM>"}})
        .Save("doc.skl");
    Make("HTML");
    // Nested generics close in the reverse order of opening: the number of a
    // closing tag comes from the open stack.
    EXPECT_EQ(Parse(u"<g id=\"1\"><g id=\"2\">t</g></g>", 2), kIn + "<A HREF=x><SPAN></SPAN></A>");
    EXPECT_EQ(Parse(u"<p type=\"fn\" id=\"1\">x</p>", 2), "<FN></FN>");
    // A place of blanks only is dropped in HTML.
    EXPECT_EQ(Parse(u"<x id=\"1\"/><x id=\"2\"/>", 2), "<IMG>");
    EXPECT_FALSE(subst->SkeletonMissing());
    // A later paragraph is read on; an earlier one rewinds the skeleton.
    EXPECT_EQ(Parse(u"<g id=\"1\"></g>", 5), "<EM class=y></EM>");
    EXPECT_EQ(Parse(u"<g id=\"2\"></g>", 2), "<SPAN></SPAN>");
    // A paragraph the skeleton lacks renders nothing.
    EXPECT_EQ(Parse(u"<g id=\"1\"></g>", 3), "");
}

TEST_F(TagSubst, BlankPlaceIsKeptInMif)
{
    SklFile("k63mif").Para(1, {}, {}, {}, {}, {{" "}}).Save("doc.skl");
    Make("MIF");
    EXPECT_EQ(Parse(u"<x id=\"1\"/>"), kIn + " ");
}

TEST_F(TagSubst, HotspotFootnoteEndFinishesTheSegment)
{
    SklFile("k63rtf").Para(1, {}, {}, {{"{\\fn "}}, {{"}"}}).Save("doc.skl");
    Make("RTF");
    // Marks footnote 1 as a hotspot. Its end then writes a line break instead of the skeleton's
    // closing brace, returns 1 and takes the entry off the list.
    subst->m_hotspots = {1};
    CString out;
    EXPECT_EQ(subst->ParseSegment(u"<p type=\"fn\" id=\"1\">", nullptr, 1, &out, &doc.tran, 0), 0);
    EXPECT_EQ(subst->ParseSegment(u"</p>", nullptr, 1, &out, &doc.tran, 0), 1);
    EXPECT_EQ(std::string(out), "{\\fn \n");
    EXPECT_TRUE(subst->m_hotspots.empty());
}

TEST_F(TagSubst, MissingSkeletonIsNoticedAndRendersNothing)
{
    Make("RTF", "nowhere.txt");
    EXPECT_EQ(Parse(u"<g id=\"1\"></g>"), "");
    // The flag is set by the attempt to read the skeleton, so it is checked after the parse.
    EXPECT_TRUE(subst->SkeletonMissing());
}

TEST_F(TagSubst, SkeletonOfAnotherKindIsMissing)
{
    // The header names the MIF kind while the document is RTF, so the file is treated as if it
    // were absent.
    SklFile("k63mif").Para(1, {{"<x>"}}).Save("doc.skl");
    Make("RTF");
    EXPECT_EQ(Parse(u"<g id=\"1\">"), "");
    EXPECT_TRUE(subst->SkeletonMissing());
}

class XmlSkeleton : public TagSubst {
protected:
    void SaveXml(const std::string& generics)
    {
        WriteBytes(TestPath("doc.skl"),
                   "<?xml version=\"1.0\"?>\n<skl><file><extract>\n" + generics + "</extract></file></skl>\n");
        Make(OTF_XML_DATATYPE);
        // Stands in for the rendering of an inserted paragraph. It calls ParseSegment on the same
        // substitution, so an insert re-enters it while the outer generic is still being built,
        // and the counter shows how often that happened.
        subst->m_renderParagraph = [this](long para, CTagSubstitution::CSegList* list, UINT cp) {
            ++rendered;
            CString text;
            text.Format("[%ld:", para);
            CString tags;
            subst->ParseSegment(u"<g id=\"1\"></g>", nullptr, para, &tags, list, cp);
            return text + tags + "]";
        };
    }
    int rendered = 0;
};

TEST_F(XmlSkeleton, GenericInAngleBracketsAndClosingByName)
{
    SaveXml("<g p=\"1.1\">  g id=\"1\" </g>\n<g p=\"1.2\">br/</g>\n");
    // The first argument is 1 for an opening and 0 for a closing tag, followed by paragraph and
    // id, which match the p attribute "1.1". The text is trimmed before it gets its brackets. A
    // closing tag keeps only the element name, so "br/" gives </br>.
    EXPECT_EQ(std::string(subst->GetGeneric(1, 1, 1, &doc.tran, 0)), "<g id=\"1\">");
    EXPECT_EQ(std::string(subst->GetGeneric(0, 1, 1, &doc.tran, 0)), "</g>");
    EXPECT_EQ(std::string(subst->GetGeneric(0, 1, 2, &doc.tran, 0)), "</br>");
    EXPECT_EQ(std::string(subst->GetGeneric(1, 1, 1, nullptr, 0)), "");
    EXPECT_EQ(std::string(subst->GetGeneric(1, 2, 1, &doc.tran, 0)), "");
    EXPECT_EQ(std::string(subst->GetPlace(1, 2, &doc.tran, 0)), "<br/>");
}

TEST_F(XmlSkeleton, InsertedParagraphIsEscapedForAttributes)
{
    SaveXml("<g p=\"1.1\">img alt=\"<?QXMLEXT:insert p=\"2\" attrib=\"YES\"?>\"</g>\n"
            "<g p=\"2.1\">b</g>\n");
    // Replaces the callback from SaveXml with fixed text holding a quote and an angle bracket.
    // Both must be escaped to fit into an attribute value.
    subst->m_renderParagraph = [](long, CTagSubstitution::CSegList*, UINT) { return CString("a\"<"); };
    EXPECT_EQ(std::string(subst->GetGeneric(1, 1, 1, &doc.tran, 0)),
              "<img alt=\"}a" + kIn + "&quot;&lt;\">");
}

TEST_F(XmlSkeleton, SelfInsertingParagraphIsRefused)
{
    SaveXml("<g p=\"1.1\">a <?QXMLEXT:insert p=\"1\"?></g>\n"
            "<g p=\"2.1\">b <?QXMLEXT:insert p=\"3\"?></g>\n"
            "<g p=\"3.1\">c <?QXMLEXT:insert p=\"2\"?></g>\n");
    // Without styles the expected strings need no style openings.
    subst->m_styles.m_bStylesOn = 0;
    EXPECT_EQ(std::string(subst->GetGeneric(1, 1, 1, &doc.tran, 0)), "<a >");
    EXPECT_EQ(rendered, 0);
    // Paragraph 2 inserts 3, whose generic inserts 2 again. Paragraph 2 is still being rendered,
    // so that inner insert is dropped and leaves "<c >". The callback has run once.
    EXPECT_EQ(std::string(subst->GetGeneric(1, 2, 1, &doc.tran, 0)), "<b [3:<c ></c>]>");
    EXPECT_EQ(rendered, 1);
}

TEST_F(XmlSkeleton, UnreadableSkeletonRendersNothing)
{
    WriteBytes(TestPath("doc.skl"), "<skl><unclosed>");
    Make(OTF_XML_DATATYPE);
    EXPECT_EQ(std::string(subst->GetGeneric(1, 1, 1, &doc.tran, 0)), "");
    EXPECT_TRUE(subst->SkeletonMissing());
}

TEST(XmlSkeletonEntities, BombIsRefusedNotExpanded)
{
    // Six levels of ten: a million expansions from a few hundred bytes (each
    // further level multiplies them by ten; the reader once never ended).
    std::string dtd = "<!DOCTYPE skl [<!ENTITY e0 \"lol\">";
    for (int level = 1; level <= 6; ++level) {
        dtd += "<!ENTITY e" + std::to_string(level) + " \"";
        // Every level refers ten times to the one below, so e6 stands for 10 to the power of 6
        // copies of "lol".
        for (int i = 0; i < 10; ++i)
            dtd += "&e" + std::to_string(level - 1) + ";";
        dtd += "\">";
    }
    dtd += "]>";
    const std::string body = "<skl><file><extract><g p=\"1.1\">&e6;</g></extract></file></skl>";
    const std::string path = TestPath("bomb.skl");
    WriteBytes(path, "<?xml version=\"1.0\"?>\n" + dtd + body);
    EXPECT_FALSE(ReadXmlSkeleton(path.c_str()).has_value());

    // The same skeleton with a few expansions reads.
    WriteBytes(path, "<?xml version=\"1.0\"?>\n" + dtd + "<skl><file><extract><g p=\"1.1\">&e1;</g></extract></file></skl>");
    // The declarations are the same as before, so the refusal depends on what is expanded, not on
    // what is declared. Here e1 gives ten times three characters, the 30 checked below.
    const auto generics = ReadXmlSkeleton(path.c_str());
    ASSERT_TRUE(generics.has_value());
    ASSERT_EQ(generics->size(), 1u);
    EXPECT_EQ(generics->front().text.GetLength(), 30);
}

} // namespace
