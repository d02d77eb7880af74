// The conversions through the real office suite, run headless: a document
// to RTF and back keeps its text, and a workbook's texts go to XML and
// come back translated. Skipped where the suite is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "office/cls_doc2rtf.h"
#include "office/cls_office_xml.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

int Regsvr(const std::string& switches)
{
    const std::string command = "\"" K63_REGSVR "\" /s " + switches + " \"" K63OFFICEHOST_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SuiteInstalled()
{
    return std::system("command -v soffice >/dev/null 2>&1") == 0 &&
           std::system("/usr/bin/python3 -c 'import uno' >/dev/null 2>&1") == 0;
}

class OfficeSuiteTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!SuiteInstalled())
            GTEST_SKIP() << "the office suite is not installed";
        ASSERT_EQ(Regsvr(""), 0);
        CoInitialize(NULL);
        folder = TestFolder() + "/suite/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        if (!folder.empty()) {
            CoFreeUnusedLibraries();
            CoUninitialize();
            Regsvr("/u");
        }
    }
    std::string folder;
};

TEST_F(OfficeSuiteTest, ADocumentGoesToRtfAndBackWithItsText)
{
    WriteBytes(folder + "letter_doc.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0 Dear translator,\\par "
                                          "this text must survive.\\par}");
    Held<clsDOC2RTF> convert;
    convert->SetRTFFile(U(folder + "letter_doc.rtf"));
    ASSERT_EQ(convert->RTF2DOC(), 0);
    EXPECT_EQ(convert->DOCFile(), U(folder + "letter.doc"));
    ASSERT_TRUE(Exists(folder + "letter.doc"));

    Held<clsDOC2RTF> back;
    back->SetDOCFile(U(folder + "letter.doc"));
    back->SetRTFFile(U(folder + "again.rtf"));
    ASSERT_EQ(back->DOC2RTF(), 0);
    const std::string rtf = ReadBytes(folder + "again.rtf");
    EXPECT_EQ(rtf.compare(0, 5, "{\\rtf"), 0);
    EXPECT_NE(rtf.find("this text must survive."), std::string::npos);
}

TEST_F(OfficeSuiteTest, AWorkbooksTextsGoToXmlAndComeBackTranslated)
{
    WriteBytes(folder + "book.csv", "Name,Count\nApple,3\n");
    ASSERT_EQ(std::system(("cd \"" + folder + "\" && soffice --headless -env:UserInstallation=file://" + folder +
                           "profile --convert-to xls book.csv >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_TRUE(Exists(folder + "book.xls"));
    {
        Held<clsXLSUtil> book;
        book->Converter().SetDocumentFile(U(folder + "book.xls"));
        ASSERT_EQ(book->Converter().Export(), 0);
    }
    std::string xml = ReadBytes(folder + "book_xls.xml");
    ASSERT_NE(xml.find(">Apple<"), std::string::npos) << xml;
    xml.replace(xml.find(">Apple<"), 7, ">Apfel<");
    WriteBytes(folder + "book_xls.xml", xml);
    {
        Held<clsXLSUtil> book;
        book->Converter().SetXmlFile(U(folder + "book_xls.xml"));
        ASSERT_EQ(book->Converter().Import(), 0);
        ASSERT_EQ(book->Converter().Export(), 0);
    }
    EXPECT_NE(ReadBytes(folder + "book_xls.xml").find(">Apfel<"), std::string::npos);
}

} // namespace
