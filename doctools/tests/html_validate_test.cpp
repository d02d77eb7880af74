// The HTML validator on small files: the repaired text and the exact lines
// of the error list, the backup, and files that must not be replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "htmlvalidate/cls_html_validate.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Writes a small page, runs the validator over it and compares what is left on disk, the result
// and the error list. Check makes that round for the table of repairs and returns the three
// together as a Checked. Info builds the expected message for a repair at a given line and row.
// The tests of the backup and of files that cannot be read or replaced drive the validator
// themselves, because they need their own paths, settings or permissions.
struct Checked {
    long result;
    std::string text;
    std::vector<std::u16string> log; // without the first entry
};

// A null tag list leaves the validator's default in place. An empty one is different: it is put,
// and then no element is tracked.
Checked Check(const std::string& html, const char16_t* tags = nullptr)
{
    const std::string path = FreshPath("page.htm");
    WriteBytes(path, html);
    Held<clsHTMLValidate> validator;
    validator->put_Filename(TempBstr(U(path).c_str()));
    if (tags)
        validator->Tags().Put(tags);
    const long result = validator->Validate();
    std::vector<std::u16string> log = Items(&validator->Errors());
    // The first entry names the page's path. It is checked here and taken off, so the tables need
    // not repeat it.
    EXPECT_EQ(log.front(), u"Validate : " + U(path));
    log.erase(log.begin());
    return {result, ReadBytes(path), log};
}

std::u16string Info(int line, int row, const std::u16string& text)
{
    // Lines and rows count from 1 and refer to the text as it was read. In "a < b > c" the second
    // bracket is reported at row 7, although the &lt; put in before it moves it to column 10 of
    // the repaired text.
    return u" INFORMATION : Line " + U(std::to_string(line)) + u", Row " + U(std::to_string(row)) + u" : " + text;
}

TEST(HtmlValidateTest, RepairsAsTheLogSays)
{
    struct Case {
        const char* name;
        std::string input;
        std::string output;
        std::vector<std::u16string> log;
    } cases[] = {
        {"clean file", "<p>Text</p>\r\n<b>bold</b>\r\n", "<p>Text</p>\r\n<b>bold</b>\r\n",
         {u"0 error(s) encountered, 0 problem(s) fixed"}},
        {"stray brackets", "a < b > c\r\n", "a &lt; b &gt; c\r\n",
         {Info(1, 3, u"Changing '<' to &lt;"), Info(1, 7, u"Changing '>' to &gt;"),
          u"0 error(s) encountered, 2 problem(s) fixed"}},
        {"digit after bracket", "x<3\r\n", "x&lt;3\r\n",
         {Info(1, 2, u"Changing '<' to &lt;"), u"0 error(s) encountered, 1 problem(s) fixed"}},
        {"bracket in quoted value", "<a href=\"x>y\" title='p + \"q>\"'>t</a>\r\n",
         "<a href=\"x>y\" title='p + \"q>\"'>t</a>\r\n", {u"0 error(s) encountered, 0 problem(s) fixed"}},
        {"reopened bold", "<b>x<b>y</b>\r\n", "<b>x</B><b>y</b>\r\n",
         {Info(1, 5, u"Terminating previous <B> tag"), u"0 error(s) encountered, 1 problem(s) fixed"}},
        {"nested font allowed", "<font a=1><font b=2>x</font></font>\r\n",
         "<font a=1><font b=2>x</font></font>\r\n", {u"0 error(s) encountered, 0 problem(s) fixed"}},
        {"overlap", "<b><i>x</b>y</i>\r\n", "<b><i>x</I>\r\n</B><i>y</i>\r\n",
         {Info(1, 8, u"<B> ... <I> ... </B> encountered"), u"0 error(s) encountered, 1 problem(s) fixed"}},
        {"surplus closing", "x</i>\r\n", "x\r\n",
         {Info(1, 2, u"Ignoring unnecessary </I> tag"), u"0 error(s) encountered, 1 problem(s) fixed"}},
        {"empty anchor", "<a>x</a>\r\n", "x\r\n",
         {Info(1, 1, u"Ignoring empty <A> tag"), Info(1, 5, u"Ignoring unnecessary </A> tag"),
          u"0 error(s) encountered, 2 problem(s) fixed"}},
        {"paragraphs", "<p>a<p>b</p></p>\r\n", "<p>a</P><p>b</p>\r\n",
         {Info(1, 5, u"Terminating previous <P> tag"), Info(1, 13, u"Ignoring unnecessary </P> tag"),
          u"0 error(s) encountered, 2 problem(s) fixed"}},
        {"elements closed in their own tags", "<p/>\r\n<p>x</p><p class=\"c\"/><b />\r\n<b class=x/>y</b>\r\n",
         "<p/>\r\n<p>x</p><p class=\"c\"/><b />\r\n<b class=x/>y</b>\r\n", {u"0 error(s) encountered, 0 problem(s) fixed"}},
        {"open at the end", "<b>x\r\n", "<b>x\r\n</B>\r\n",
         {Info(1, 7, u"Terminating unfinished tags"), u"0 error(s) encountered, 1 problem(s) fixed"}},
        {"bracket inside a tag", "<b <i>x</i>\r\n", "<b ><i>x</i>\r\n</B>\r\n",
         {Info(1, 1, u"< ... < changed to < ... ><"), Info(1, 14, u"Terminating unfinished tags"),
          u"0 error(s) encountered, 2 problem(s) fixed"}},
        {"script comment without end",
         "<script><!--\r\nif (a < b) go();\r\n</script>\r\n",
         "<script><!--\r\nif (a < b) go();\r\n--></script>\r\n",
         {Info(3, 1, u"Terminating comment"), u"0 error(s) encountered, 1 problem(s) fixed"}},
        {"joined document", "<b><!-- open\r\n<!--RUDUDive next -->\r\n",
         "<b><!-- open\r\n-->\r\n</B>\r\n<!--RUDUDive next -->\r\n",
         {Info(1, 15, u"Terminating comment"), Info(1, 15, u"Terminating unfinished tags"),
          u"0 error(s) encountered, 2 problem(s) fixed"}},
        {"unfinished tag at the end", "text <a href=\"x\"", "text <a href=\"x\"",
         {u"0 error(s) encountered, 0 problem(s) fixed"}},
    };
    // All the cases share one test, so the name is printed to tell which row failed.
    for (const Case& c : cases) {
        const Checked checked = Check(c.input);
        EXPECT_EQ(checked.result, 0) << c.name;
        EXPECT_EQ(checked.text, c.output) << c.name;
        EXPECT_EQ(checked.log, c.log) << c.name;
    }
}

TEST(HtmlValidateTest, AnEmptyTagListTracksNoElement)
{
    // With the default list this page would get a </B> before the second <b> and another at its
    // end.
    const Checked checked = Check("<b>x<b>y\r\n", u"");
    EXPECT_EQ(checked.text, "<b>x<b>y\r\n");
}

TEST(HtmlValidateTest, TheTagListKeepsWhatEndsWithAComma)
{
    Held<clsHTMLValidate> validator;
    EXPECT_EQ(validator->Tags().Get(), CRecognisedTags::DefaultText());
    // An entry counts once its comma has been read. LAST|0 has none and is dropped, while the two
    // before it are kept as they are.
    validator->Tags().Put(u"B|0,FONT|1,LAST|0");
    EXPECT_EQ(validator->Tags().Get(), u"B|0,FONT|1,");
}

TEST(HtmlValidateTest, BackupKeepsTheTextAsItWas)
{
    const std::string path = FreshPath("page.htm");
    WriteBytes(path, "a > b\r\n");
    Held<clsHTMLValidate> validator;
    validator->put_Filename(TempBstr(U(path).c_str()));
    // -1 is the automation value for true.
    validator->put_Backup(-1);
    EXPECT_EQ(validator->Validate(), 0);
    // The backup's name is the full file name with .bak added, so page.htm gives page.htm.bak.
    EXPECT_EQ(ReadBytes(path + ".bak"), "a > b\r\n");
    EXPECT_EQ(ReadBytes(path), "a &gt; b\r\n");
}

TEST(HtmlValidateTest, AFileThatCannotBeReadIsReportedAndNotTouched)
{
    Held<clsHTMLValidate> validator;
    const std::u16string missing = U(TestFolder() + "/missing.htm");
    validator->put_Filename(TempBstr(missing.c_str()));
    EXPECT_EQ(validator->Validate(), 1);
    // Nothing was validated, so the list has no summary: just the heading and the reason, which
    // ends with a line break of its own.
    EXPECT_EQ(Items(&validator->Errors()),
              (std::vector<std::u16string>{u"Validate : " + missing, u"Unable to open file : " + missing + u"\r\n"}));
}

TEST(HtmlValidateTest, AFileThatCannotBeReplacedKeepsItsTextAndCountsAnError)
{
    // A folder of its own, so that taking away its write permission does not touch the files of
    // other tests.
    const std::string folder = TestFolder() + "/locked";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/page.htm";
    WriteBytes(path, "a > b\r\n");
    // A folder nobody may write to: the repaired text cannot take the file's place.
    chmod(folder.c_str(), 0555);
    Held<clsHTMLValidate> validator;
    validator->put_Filename(TempBstr(U(path).c_str()));
    const long result = validator->Validate();
    // The permission is given back straight after the call, before the skip or a failed check, so
    // that the folder can be written to and cleaned up again.
    chmod(folder.c_str(), 0755);
    // Permission bits do not hold back the superuser, so the outcome would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes anywhere";
    EXPECT_EQ(result, 1);
    // The file itself can still be written; it is the folder that takes no new names. The old text
    // must be kept and not written over in place.
    EXPECT_EQ(ReadBytes(path), "a > b\r\n");
}

} // namespace
