// Script protection: a page goes to HTML and a side file and comes back
// byte for byte; the names derive from each other; failures are reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "asp2html/cls_asp2html.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Runs a page through two separate converter objects, so that nothing but the files and names can
// carry the blocks from one to the other. RoundTrip leaves the paths and contents of all the files
// in the fixture's fields, where a test compares them or rewrites a file for a second restore.
class Asp2HtmlTest : public testing::Test {
protected:
    // Converts page text to HTML and back; the outputs stay in html and side.
    void RoundTrip(const std::string& pageText)
    {
        page = FreshPath("page.asp");
        WriteBytes(page, pageText);
        Held<clsASP2HTML> forth;
        forth->put_ASPFile(TempBstr(U(page).c_str()));
        // Starting from -1 shows that the call itself wrote the 0.
        LONG result = -1;
        forth->ASP2HTML(&result);
        // ASSERT ends only this helper, not the test that called it, which then goes on with the
        // fields as they stand.
        ASSERT_EQ(result, 0);
        // The output names were not set above; the converter chose them from the page's name.
        html = FromBstrName(forth.get(), &clsASP2HTML::get_HTMFile);
        side = FromBstrName(forth.get(), &clsASP2HTML::get_SCRFile);
        htmlText = ReadBytes(html);
        sideText = ReadBytes(side);

        Held<clsASP2HTML> back;
        restored = FreshPath("restored.asp");
        back->put_HTMFile(TempBstr(U(html).c_str()));
        back->put_SCRFile(TempBstr(U(side).c_str()));
        // The restored page gets a path of its own, so the original page is not overwritten.
        back->put_ASPFile(TempBstr(U(restored).c_str()));
        back->HTML2ASP(&result);
        EXPECT_EQ(result, 0);
        restoredText = ReadBytes(restored);
    }

    static std::string FromBstrName(clsASP2HTML* object, HRESULT (clsASP2HTML::*get)(BSTR*))
    {
        // The getter hands over a string that the caller owns, so it is freed here once its text
        // is copied.
        BSTR name = NULL;
        (object->*get)(&name);
        const std::string text = ToAnsi(FromBstr(name));
        SysFreeString(name);
        return text;
    }

    std::string page, html, side, restored;
    std::string htmlText, sideText, restoredText;
};

// Covers each place a block can stand in, with numbers running in page order. A block in text or
// inside a quoted value becomes a bare placeholder; one standing loose in a tag is wrapped as an
// ASP2HTML="..." attribute, so the tag stays well formed. A SCRIPT element is one block from its
// opening to its closing tag. What stands in an HTML comment is left alone and takes no number,
// and a block ends at the first %>, even after a second <%.
TEST_F(Asp2HtmlTest, APageWithEveryKindOfBlockComesBackAsItWas)
{
    const std::string text =
        "<html><body>\r\n"
        "<p>Hello <%= user %>!</p>\r\n"
        "<a href='x.asp?id=<%= id %>' <% if on then %>class=on<% end if %>>link</a>\r\n"
        "<SCRIPT language=\"js\">\r\n"
        "if (a < b) { go(\"</p>\"); }\r\n"
        "</script>\r\n"
        "<!-- <% not a block %> -->\r\n"
        "<% multi\r\n   line %>tail\r\n"
        "<% outer <% inner %> done\r\n"
        "</body></html>\r\n";
    RoundTrip(text);
    EXPECT_EQ(htmlText,
              "<html><body>\r\n"
              "<p>Hello <!-- ASP2HTML 1 -->!</p>\r\n"
              "<a href='x.asp?id=<!-- ASP2HTML 2 -->' ASP2HTML=\"<!-- ASP2HTML 3 -->\"class=on"
              "ASP2HTML=\"<!-- ASP2HTML 4 -->\">link</a>\r\n"
              "<!-- ASP2HTML 5 -->\r\n"
              "<!-- <% not a block %> -->\r\n"
              "<!-- ASP2HTML 6 -->tail\r\n"
              "<!-- ASP2HTML 7 --> done\r\n"
              "</body></html>\r\n");
    // The side file holds, for each block, its placeholder on a line, then the block's bytes and a
    // line break. Breaks inside a block are kept, as blocks 5 and 6 show.
    EXPECT_EQ(sideText,
              "<!-- ASP2HTML 1 -->\r\n<%= user %>\r\n"
              "<!-- ASP2HTML 2 -->\r\n<%= id %>\r\n"
              "<!-- ASP2HTML 3 -->\r\n<% if on then %>\r\n"
              "<!-- ASP2HTML 4 -->\r\n<% end if %>\r\n"
              "<!-- ASP2HTML 5 -->\r\n<SCRIPT language=\"js\">\r\nif (a < b) { go(\"</p>\"); }\r\n</script>\r\n"
              "<!-- ASP2HTML 6 -->\r\n<% multi\r\n   line %>\r\n"
              "<!-- ASP2HTML 7 -->\r\n<% outer <% inner %>\r\n");
    EXPECT_EQ(restoredText, text);
}

// The one case here where the page does not come back byte for byte: the quotes added around the
// placeholder stay after the restore.
TEST_F(Asp2HtmlTest, AnUnquotedValueComesBackBetweenTheQuotesItWasGiven)
{
    RoundTrip("<img src=<%= pic %>>\r\n");
    EXPECT_EQ(htmlText, "<img src=\"<!-- ASP2HTML 1 -->\">\r\n");
    EXPECT_EQ(restoredText, "<img src=\"<%= pic %>\">\r\n");
}

TEST_F(Asp2HtmlTest, PagesWithoutScriptAndEmptyPagesStayAsTheyAre)
{
    RoundTrip("<p>plain</p>\r\nno break at the end");
    EXPECT_EQ(htmlText, "<p>plain</p>\r\nno break at the end");
    // Without blocks the side file is empty, and restoring from it still succeeds.
    EXPECT_EQ(sideText, "");
    RoundTrip("");
    EXPECT_EQ(htmlText, "");
    EXPECT_EQ(restoredText, "");
}

// A block without %> runs to the end of the page, line break included.
TEST_F(Asp2HtmlTest, ABlockThePageNeverClosesComesBackWhole)
{
    RoundTrip("text <% unclosed\r\nto the end");
    EXPECT_EQ(restoredText, "text <% unclosed\r\nto the end");
}

TEST_F(Asp2HtmlTest, ABlockHoldingAPlaceholdersTextIsRestoredOnceAndTheRestoreEnds)
{
    // The search for placeholders goes on behind an inserted block; these
    // pages made the restore loop for ever.
    const std::string pages[] = {
        "<%<!-- ASP2HTML 1 -->%>",
        "<\nimg src=\"<%<!-- ASP2HTML 1 -->= </script>pic %>\r\n\">\r&\n",
        "<script>x='<!-- ASP2HTML 2 -->'</script><% <!-- ASP2HTML 1 --> %>\r\n",
        "<a <%<!-- ASP2HTML 1 -->%> title='<% x %>'>\r\n<% <!-- ASP2HTML 3 --><!-- ASP2HTML 9 --> %>\r\n",
    };
    for (const std::string& text : pages) {
        RoundTrip(text);
        EXPECT_EQ(restoredText, text) << text;
    }
}

// Stands for a page changed in an HTML editor: the brackets may be escaped as entities in either
// case, the word may be in lower case, and the order may differ. Blocks are found by number, so
// block 2 now comes first.
TEST_F(Asp2HtmlTest, EscapedAndReorderedPlaceholdersAreRestored)
{
    RoundTrip("<% a %> and <% b %>\r\n");
    // Only the HTML is replaced; the side file from RoundTrip still holds both blocks.
    WriteBytes(html, "&lt;!-- asp2html 2 --&GT; then <!-- ASP2HTML 1 -->\r\n");
    Held<clsASP2HTML> back;
    back->put_HTMFile(TempBstr(U(html).c_str()));
    back->put_SCRFile(TempBstr(U(side).c_str()));
    back->put_ASPFile(TempBstr(U(restored).c_str()));
    LONG result = -1;
    back->HTML2ASP(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(restored), "<% b %> then <% a %>\r\n");
}

// A missing block makes the result 1 but does not stop the restore: the file is still written,
// with block 1 in place and the unknown placeholder removed. The list names the HTML file first
// and then the placeholder.
TEST_F(Asp2HtmlTest, APlaceholderWhoseBlockIsMissingIsReported)
{
    RoundTrip("<% a %>\r\n");
    WriteBytes(html, "<!-- ASP2HTML 1 --> <!-- ASP2HTML 9 -->\r\n");
    Held<clsASP2HTML> back;
    back->put_HTMFile(TempBstr(U(html).c_str()));
    back->put_SCRFile(TempBstr(U(side).c_str()));
    back->put_ASPFile(TempBstr(U(restored).c_str()));
    LONG result = -1;
    back->HTML2ASP(&result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadBytes(restored), "<% a %> \r\n");
    EXPECT_EQ(Items(&back->Errors()), (std::vector<std::u16string>{u"HTML2ASP : " + U(html),
                                                                    u"Script block not found : <!-- ASP2HTML 9 -->"}));
}

// The page's extension becomes part of the base name, default.asp to default_asp, which is what
// lets the way back recover it. The second object is given only the HTML name and has to derive
// both the side file and the page.
TEST(Asp2HtmlNamesTest, NamesDeriveFromThePageAndBackFromTheHtml)
{
    const std::string folder = TestFolder() + "/site/";
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "default.asp", "<% x %>");
    Held<clsASP2HTML> forth;
    forth->put_ASPFile(TempBstr(U(folder + "default.asp").c_str()));
    LONG result = -1;
    forth->ASP2HTML(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetText(forth.dispatch(), DISPID_ASP_HTMFILE), U(folder + "default_asp.htm"));
    EXPECT_EQ(GetText(forth.dispatch(), DISPID_ASP_SCRFILE), U(folder + "default_asp.scr"));

    // With the page gone, the final read can succeed only if the restore wrote it anew.
    std::filesystem::remove(folder + "default.asp");
    Held<clsASP2HTML> back;
    back->put_HTMFile(TempBstr(U(folder + "default_asp.htm").c_str()));
    back->HTML2ASP(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetText(back.dispatch(), DISPID_ASP_ASPFILE), U(folder + "default.asp"));
    EXPECT_EQ(ReadBytes(folder + "default.asp"), "<% x %>");
}

// One object is used for all the calls, and each list is compared whole, so messages left over
// from an earlier call would fail the test.
TEST(Asp2HtmlNamesTest, FailuresAreReportedInTheErrorList)
{
    Held<clsASP2HTML> object;
    LONG result = -1;
    object->ASP2HTML(&result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Items(&object->Errors()), (std::vector<std::u16string>{u"ASP2HTML : No input file specified"}));
    object->HTML2ASP(&result);
    EXPECT_EQ(Items(&object->Errors()), (std::vector<std::u16string>{u"HTML2ASP : No input file specified"}));

    const std::u16string missing = U(TestFolder() + "/missing.asp");
    object->put_ASPFile(TempBstr(missing.c_str()));
    object->ASP2HTML(&result);
    EXPECT_EQ(result, 1);
    // Once a file name is known the list opens with it, and the reason follows; the line break at
    // the end belongs to the message.
    EXPECT_EQ(Items(&object->Errors()),
              (std::vector<std::u16string>{u"ASP2HTML : " + missing, u"Unable to open file : " + missing + u"\r\n"}));
    BSTR text = NULL;
    // GetError counts from 1, so 2 is the second and last entry, and 3 lies past the end and gives
    // an empty text rather than the old one.
    LONG index = 2;
    object->GetError(&index, &text);
    EXPECT_EQ(FromBstr(text), u"Unable to open file : " + missing + u"\r\n");
    // Freed before the next call, which overwrites the pointer.
    SysFreeString(text);
    index = 3;
    object->GetError(&index, &text);
    EXPECT_EQ(FromBstr(text), u"");
    SysFreeString(text);
}

} // namespace
