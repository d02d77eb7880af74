// Moving RTF objects and pictures out to an object file and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "rtf/cls_rtf_util.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Checks that ExtractObjects replaces picture and object groups by numbered markers and that
// InsertObjects restores the file byte for byte. SetUp gives each test its own folder through the
// shared counter, so an object file from one test is not found by the next. Extract writes the
// text, names the file and runs the extraction. Tests of damaged input write one or both files
// themselves before calling InsertObjects.
class RtfTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = TestFolder() + "/rtf" + std::to_string(++counter) + "/";
        std::filesystem::create_directories(folder);
        rtf = folder + "report.final.rtf";
    }
    long Extract(const std::string& text)
    {
        WriteBytes(rtf, text);
        util->SetRTFFile(U(rtf));
        return util->ExtractObjects();
    }
    static inline int counter = 0;
    std::string folder, rtf;
    Held<clsRTFUtil> util;
};

// Three groups to move: a plain picture, a picture whose shppict wrapper stays behind, and an
// object that goes as a whole with the picture nested in it. The escaped braces at the end belong
// to the text.
const std::string kDocument = "{\\rtf1 Text {\\pict\\wmetafile8 0102} more {\\*\\shppict{\\pict\\pngblip AB}}"
                              " and {\\object\\objemb{\\*\\objdata 01}{\\result{\\pict\\emf CD}}} end \\{x\\}}";

TEST_F(RtfTest, GroupsGoToTheObjectFileAndComeBackExactly)
{
    EXPECT_EQ(Extract(kDocument), 0);
    EXPECT_EQ(util->ObjFile(), U(folder + "report.final.obj"));
    EXPECT_EQ(ReadBytes(rtf), "{\\rtf1 Text {\\v\\zef OBJ 1 } more {\\*\\shppict{\\v\\zef OBJ 2 }} and "
                              "{\\v\\zef OBJ 3 } end \\{x\\}}");
    // Each object stands after its own marker, and a closing marker with the next free number,
    // here 4 after three objects, ends the last one.
    EXPECT_EQ(ReadBytes(folder + "report.final.obj"),
              "{\\v\\zef OBJ 1 }\r\n{\\pict\\wmetafile8 0102}\r\n"
              "{\\v\\zef OBJ 2 }\r\n{\\pict\\pngblip AB}\r\n"
              "{\\v\\zef OBJ 3 }\r\n{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict\\emf CD}}}\r\n"
              "{\\v\\zef OBJ 4 }\r\n");
    EXPECT_FALSE(Exists(rtf + ".quon.tmp"));
    EXPECT_EQ(util->InsertObjects(), 0);
    EXPECT_EQ(ReadBytes(rtf), kDocument);
}

TEST_F(RtfTest, EscapedBracesInsideAGroupAreText)
{
    // The \} and \{ do not count as braces, but in \\} the backslash is itself escaped, so that
    // brace closes the group and tail stays outside.
    const std::string text = "{\\rtf1 {\\pict a\\}b\\{c\\\\}tail}";
    EXPECT_EQ(Extract(text), 0);
    EXPECT_EQ(ReadBytes(rtf), "{\\rtf1 {\\v\\zef OBJ 1 }tail}");
    EXPECT_EQ(util->InsertObjects(), 0);
    EXPECT_EQ(ReadBytes(rtf), text);
}

TEST_F(RtfTest, AKeywordCutByTheEndOfAReadIsFound)
{
    // Moves the keyword across offset 4096 one byte at a time. With cut at 4092, {\pi lies before
    // that offset and ct after it.
    for (size_t cut = 4088; cut <= 4098; ++cut) {
        const std::string text = std::string(cut, 'x') + "{\\pict 00}" + std::string(5000, 'y');
        EXPECT_EQ(Extract(text), 0);
        EXPECT_EQ(ReadBytes(rtf), std::string(cut, 'x') + "{\\v\\zef OBJ 1 }" + std::string(5000, 'y')) << cut;
        EXPECT_EQ(util->InsertObjects(), 0);
        EXPECT_EQ(ReadBytes(rtf), text) << cut;
    }
}

TEST_F(RtfTest, MarkersInAnyOrderAreRestoredAndUnknownOnesRemoved)
{
    Extract("{a{\\pict 1}b{\\pict 2}c}");
    // Object 2 is wanted before object 1. Marker 9 has no object, and the last marker lacks the
    // space before its brace; both vanish, and the file is rewritten although the result is
    // kObjectMissing.
    WriteBytes(rtf, "{c{\\v\\zef OBJ 2 }b{\\v\\zef OBJ 1 }a{\\v\\zef OBJ 9 }{\\v\\zef OBJ 1}}");
    EXPECT_EQ(util->InsertObjects(), clsRTFUtil::kObjectMissing);
    EXPECT_EQ(ReadBytes(rtf), "{c{\\pict 2}b{\\pict 1}a}");
}

TEST_F(RtfTest, WhatCannotBePutBackIsReportedAndKept)
{
    Extract("{x}");
    WriteBytes(folder + "report.final.obj", "");
    WriteBytes(rtf, "{a{\\v\\zef OBJ 1 }b}");
    EXPECT_EQ(util->InsertObjects(), clsRTFUtil::kObjectFileEmpty);
    EXPECT_EQ(ReadBytes(rtf), "{a{\\v\\zef OBJ 1 }b}");

    WriteBytes(folder + "report.final.obj", "{\\v\\zef OBJ 1 }\r\n{\\pict 1}\r\n{\\v\\zef OBJ 2 }\r\n");
    WriteBytes(rtf, "{a{\\v\\zef OBJ 1");
    EXPECT_EQ(util->InsertObjects(), clsRTFUtil::kMarkerUnfinished);
    EXPECT_EQ(ReadBytes(rtf), "{a{\\v\\zef OBJ 1");
}

TEST_F(RtfTest, AFileEndingInsideAMarkerIsLeftAsItWas)
{
    // The result says the file was not replaced, and it was not: the
    // complete marker before the cut one stays too.
    WriteBytes(folder + "report.final.obj", "{\\v\\zef OBJ 1 }\r\n{\\pict 1}\r\n{\\v\\zef OBJ 2 }\r\n");
    const std::string text = "{a{\\v\\zef OBJ 1 }b{\\v\\zef OBJ 2";
    WriteBytes(rtf, text);
    // Extract is not used here, since it would write the object file anew.
    util->SetRTFFile(U(rtf));
    EXPECT_EQ(util->InsertObjects(), clsRTFUtil::kMarkerUnfinished);
    EXPECT_EQ(ReadBytes(rtf), text);
    EXPECT_FALSE(Exists(rtf + ".quon.tmp"));
}

TEST_F(RtfTest, AnObjectFileThatIsTheRtfFileItselfIsRefused)
{
    // Named *.obj, the RTF file would be its own default object file.
    const std::string named = folder + "drawing.obj";
    const std::string linked = folder + "other.obj";
    const std::string text = "{\\rtf1 {\\pict 00}}";
    // The first pass relies on the default object name, the second on a link with another name, so
    // comparing names would not be enough to notice the same file.
    for (const bool byLink : {false, true}) {
        WriteBytes(named, text);
        Held<clsRTFUtil> object;
        object->SetRTFFile(U(named));
        if (byLink) {
            std::filesystem::create_symlink(named, linked);
            object->SetObjFile(U(linked));
        }
        EXPECT_EQ(object->ExtractObjects(), clsRTFUtil::kObjectFileFailed) << byLink;
        EXPECT_EQ(ReadBytes(named), text) << byLink;
        EXPECT_EQ(object->InsertObjects(), clsRTFUtil::kObjectFileFailed) << byLink;
        EXPECT_EQ(ReadBytes(named), text) << byLink;
    }
}

TEST_F(RtfTest, NamesAndFilesAreCheckedFirst)
{
    Held<clsRTFUtil> fresh;
    EXPECT_EQ(fresh->ExtractObjects(), clsRTFUtil::kNoFileName);
    fresh->SetRTFFile(U(folder + "missing.rtf"));
    EXPECT_EQ(fresh->ExtractObjects(), clsRTFUtil::kNoSuchFile);
    // The missing RTF file is noticed before an object file is created.
    EXPECT_FALSE(Exists(folder + "missing.obj"));
    WriteBytes(rtf, "{a}");
    fresh->SetRTFFile(U(rtf));
    EXPECT_EQ(fresh->InsertObjects(), clsRTFUtil::kObjectFileFailed);
    EXPECT_EQ(ReadBytes(rtf), "{a}");
}

} // namespace
