// Files in another encoding than the system's code page (a Latin-1 or a
// Central European page on a UTF-8 system): every text class gives back the
// bytes it does not change, whatever they are.
#include <gtest/gtest.h>

#include <random>

#include "asp2html/cls_asp2html.h"
#include "htmlvalidate/cls_html_validate.h"
#include "mif/cls_mif_utilities.h"
#include "retrieve/cls_retrieve_file.h"
#include "win/codepage.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Latin-1 and Windows-1250 letters, bytes no UTF-8 reader takes as they are,
// a cut UTF-8 character and a surrogate's bytes.
const std::string kLatin1 = "Caf\xE9, na\xEFve, \xA9 2001, \xBD \xB5m";
const std::string kCentral = "\x8A\x9A\xE8\xF8\x9E\x8E \xB9\xE6 \x81\x83";
// FF and FE occur in no UTF-8 text, and F8 would begin a five-byte form that UTF-8 does not allow.
// The spaces keep one broken sequence from running into the next.
const std::string kBroken = "\xC3 \xE2\x82 \xED\xA0\x80 \xF8\x88\x80\x80\x80 \xFF\xFE";

// Each test runs under these code pages and sets the system's back after.
class ForeignBytesTest : public testing::TestWithParam<UINT> {
protected:
    void SetUp() override { ASSERT_TRUE(SetProcessAnsiCodePage(GetParam())); }
    void TearDown() override { SetProcessAnsiCodePage(m_saved); }

private:
    // Read when the fixture is constructed, which is before SetUp changes the code page. Read any
    // later, it would hold the test's own page and TearDown would restore nothing.
    UINT m_saved = GetACP();
};

TEST_P(ForeignBytesTest, AnyBytesComeBackFromTheirText)
{
    std::vector<std::string> samples;
    // Covers all 256 byte values, each with an "a" behind it. Under 932 that letter can be the
    // second byte of a character; under UTF-8 it cuts short whatever a lead byte began.
    for (int byte = 0; byte < 256; ++byte)
        samples.push_back(std::string(1, static_cast<char>(byte)) + "a");
    // Seeding with the code page gives the same samples on every run, so a failure can be
    // repeated.
    std::mt19937 random(GetParam());
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 0 to 39, so the empty text can be among the samples.
        std::string bytes(random() % 40, '\0');
        // A third of the bytes are forced to 0x80 or above and half of the rest land there as
        // well, so about two in three are outside ASCII.
        for (char& c : bytes)
            c = static_cast<char>(random() % 3 == 0 ? 0x80 + random() % 0x80 : random() % 0x100);
        samples.push_back(bytes);
    }
    for (const std::string& bytes : samples) {
        const ZString text = FromAnsi(bytes);
        EXPECT_EQ(ToAnsi(text), bytes);
        // The count has to equal the number of bytes the text came from, even where a character
        // took several bytes or a byte could not be decoded.
        EXPECT_EQ(AnsiByteCount(text), bytes.size());
    }
}

TEST_P(ForeignBytesTest, TheReaderGivesBackEveryByteAndItsPosition)
{
    // Mixes both kinds of line end and finishes with a single high byte that has no line end after
    // it.
    const std::string text = kLatin1 + "\r\n" + kCentral + "\n" + kBroken + "\r\n\xE9";
    // Chunks of 1 and 3 bytes split characters and the \r\n pair between two reads; 4096 takes the
    // whole text in one.
    for (long chunk : {1L, 3L, 4096L}) {
        const std::string path = FreshPath("foreign.txt");
        WriteBytes(path, text);
        Held<clsRetrieveFile> reader;
        reader->SetFilename(U(path));
        reader->SetChunkSize(chunk);
        ASSERT_TRUE(reader->OpenFile());
        std::string again;
        ZString line;
        while (reader->GetLine(line)) {
            again += ToAnsi(line);
            // The position counts from 1 and names the next byte to read. The first line is 25
            // bytes and its line end, so 28 is expected after it. GetLine leaves the line end on
            // the text, which is why the lengths add up.
            EXPECT_EQ(reader->Position(), static_cast<long>(again.size() + 1)) << "chunk " << chunk;
        }
        EXPECT_EQ(again, text) << "chunk " << chunk;
        reader->CloseFile();
    }
}

TEST_P(ForeignBytesTest, AValidatedPageThatNeedsNoRepairKeepsItsBytes)
{
    const std::string page = "<html><body>\r\n<p title=\"" + kLatin1 + "\">" + kCentral + "</p>\r\n<b>" + kBroken +
                             "</b>\r\n</body></html>\r\n";
    const std::string path = FreshPath("foreign.htm");
    WriteBytes(path, page);
    Held<clsHTMLValidate> validator;
    validator->put_Filename(TempBstr(U(path).c_str()));
    EXPECT_EQ(validator->Validate(), 0);
    EXPECT_EQ(ReadBytes(path), page);
    // The last entry is the summary. It shows that the bytes were kept because nothing needed
    // repair.
    EXPECT_EQ(Items(&validator->Errors()).back(), u"0 error(s) encountered, 0 problem(s) fixed");
}

TEST_P(ForeignBytesTest, ProtectedScriptsComeBackWithTheirBytes)
{
    const std::string page = "<p>" + kLatin1 + "</p>\r\n<% s = \"" + kCentral + "\" %>\r\n<script>\r\nx='" + kBroken +
                             "';\r\n</script>" + kCentral + "\r\n";
    const std::string path = FreshPath("foreign.asp");
    WriteBytes(path, page);
    Held<clsASP2HTML> forth;
    forth->put_ASPFile(TempBstr(U(path).c_str()));
    ASSERT_EQ(forth->PageToHtml(), 0);
    BSTR html = NULL;
    BSTR side = NULL;
    forth->get_HTMFile(&html);
    forth->get_SCRFile(&side);
    // Each protected piece leaves a numbered comment in its place, counted in page order: the <%
    // %> block is 1 and the script element is 2. The text around them stays where it was.
    EXPECT_EQ(ReadBytes(ToAnsi(FromBstr(html))),
              "<p>" + kLatin1 + "</p>\r\n<!-- ASP2HTML 1 -->\r\n<!-- ASP2HTML 2 -->" + kCentral + "\r\n");

    const std::string restored = FreshPath("restored.asp");
    // A new object does the way back, so everything needed to restore the page must be in the two
    // files and nothing in the first object.
    Held<clsASP2HTML> back;
    back->put_HTMFile(html);
    back->put_SCRFile(side);
    back->put_ASPFile(TempBstr(U(restored).c_str()));
    EXPECT_EQ(back->HtmlToPage(), 0);
    EXPECT_EQ(ReadBytes(restored), page);
    // The strings handed out by the get calls belong to the caller. They are freed after the
    // second object has finished its work.
    SysFreeString(html);
    SysFreeString(side);
}

TEST_P(ForeignBytesTest, InsetsAndTheTextAroundThemKeepTheirBytes)
{
    const std::string mif = FreshPath("foreign.mif");
    WriteBytes(mif, "<MIFFile 5.50> # " + kLatin1 + "\r\n<ImportObject \r\n=TIFF\r\n&" + kCentral + "\r\n&" + kBroken +
                        "\r\n=EndInset\r\n> # " + kCentral + "\r\n");
    Held<clsMIFUtilities> objects;
    objects->SetMIFFile(U(mif));
    EXPECT_EQ(objects->RemoveObjects(), 0);
    // The lines from =TIFF to =EndInset have moved to the object file, and one marker with the
    // same number stands for them in both files.
    EXPECT_EQ(ReadBytes(mif), "<MIFFile 5.50> # " + kLatin1 + "\r\n<ImportObject \r\n<QuonObj 1>\r\n> # " + kCentral +
                                  "\r\n");
    EXPECT_EQ(ReadBytes(ToAnsi(objects->ObjFile())),
              "<QuonObj 1>\r\n=TIFF\r\n&" + kCentral + "\r\n&" + kBroken + "\r\n=EndInset\r\n<QuonObj End>");
    EXPECT_EQ(objects->InsertObjects(), 0);
    // The restored text has an empty line after =EndInset: the inset brings its own line end, and
    // the one behind the marker is still there.
    EXPECT_EQ(ReadBytes(mif), "<MIFFile 5.50> # " + kLatin1 + "\r\n<ImportObject \r\n=TIFF\r\n&" + kCentral + "\r\n&" +
                                  kBroken + "\r\n=EndInset\r\n\r\n> # " + kCentral + "\r\n");
}

// Names the runs Utf8, Page1252 and so on, because test names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CodePages, ForeignBytesTest, testing::Values(UINT{CP_UTF8}, 1252u, 1250u, 932u),
                         [](const testing::TestParamInfo<UINT>& info) {
                             return info.param == CP_UTF8 ? std::string("Utf8") : "Page" + std::to_string(info.param);
                         });

} // namespace
