// MIF preparation: the texts collected into side files with their layout,
// the translated side files merged back, and insets moved out and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_dispatch.h"
#include "com/ocidl.h"

#include "mif/cls_mif_utilities.h"
#include "mif/mif_texts.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// The merge test compares the merged file with this text byte for byte, so the CRLF line ends, the
// trailing # comments and the spacing all count. The marker with MType 9, the body String and the
// empty number format of Body are there on purpose: the first two must stay out of the side files,
// while the empty format still gets a row.
const std::string kMif =
    "<MIFFile 5.50> # a document\r\n"
    "<XRefFormats \r\n"
    " <XRefFormat \r\n  <XRefName `Page'>\r\n  <XRefDef `page\\ <$pagenum\\>'>\r\n >\r\n"
    " <XRefFormat \r\n  <XRefName `Heading'>\r\n  <XRefDef `<$paratext\\>'>\r\n >\r\n"
    "> # end of XRefFormats\r\n"
    "<VariableFormats \r\n"
    " <VariableFormat \r\n  <VariableName `Product'>\r\n  <VariableDef `Widget'>\r\n >\r\n"
    ">\r\n"
    "<PgfCatalog \r\n <Pgf \r\n  <PgfTag `Step'>\r\n  <PgfNumFormat `Step <n+>: '>\r\n >\r\n"
    " <Pgf \r\n  <PgfTag `Body'>\r\n  <PgfNumFormat `'>\r\n >\r\n>\r\n"
    "<TextFlow \r\n <Para \r\n  <ParaLine \r\n"
    "   <Marker \r\n    <MType 2>\r\n    <MText `cat;dog'>\r\n   >\r\n"
    "   <Marker \r\n    <MType 9>\r\n    <MText `not an index'>\r\n   >\r\n"
    "   <String `Body text with > and < and `quoted'.'>\r\n"
    "  >\r\n >\r\n>\r\n";

// The label goes into QuonTag, by which a translated row finds its place again, and the text into
// String. Both are inserted as they stand, so callers pass text already escaped for MIF, such as a
// closing angle bracket behind a backslash.
std::string SideFileParagraph(const std::string& label, const std::string& text)
{
    return " <Para \r\n  <QuonTag `" + label + "'>\r\n  <ParaLine \r\n   <String `" + text + "'>\r\n  >\r\n >\r\n";
}

TEST(MifTextsTest, IndexTextsDivideAsSplitOptionsSay)
{
    using V = std::vector<std::string>;
    // Option 0 keeps the text whole, 1 divides at semicolons and 2 at semicolons and colons; for
    // this input 3 gives the same as 1.
    EXPECT_EQ(SplitIndexText("a;b:c", 0), V{"a;b:c"});
    EXPECT_EQ(SplitIndexText("a;b:c", 1), (V{"a", "b:c"}));
    EXPECT_EQ(SplitIndexText("a;b:c", 2), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitIndexText("a;b:c", 3), (V{"a", "b:c"}));
    // Empty pieces are kept at the start and in the middle but dropped at the end, so "a;" is one
    // piece and ";a" is two.
    EXPECT_EQ(SplitIndexText("a;;b", 1), (V{"a", "", "b"}));
    EXPECT_EQ(SplitIndexText("a;", 1), V{"a"});
    EXPECT_EQ(SplitIndexText(";a", 1), (V{"", "a"}));
    // Blanks after a separator belong to the piece, so a lookup of " b" differs from one of "b".
    EXPECT_EQ(SplitIndexText("a; b", 1), (V{"a", " b"}));

    const std::string x = "x", empty;
    // The lookup has to tell an empty translation from none at all: b points to an empty string
    // and vanishes between its separators, while c gets a null pointer and stays as it was. Hence
    // "a;b;c" becomes "x;;c".
    auto table = [&](const std::string& piece) -> const std::string* {
        return piece == "a" ? &x : piece == "b" ? &empty : nullptr;
    };
    EXPECT_EQ(TranslateIndexText("a;b;c", 1, table), "x;;c");
}

class MifTest : public testing::Test {
protected:
    // The side files have fixed names beside the MIF file, so tests sharing a folder would read
    // each other's. The counter gives every test a folder of its own.
    void SetUp() override
    {
        folder = TestFolder() + "/mif" + std::to_string(++counter) + "/";
        std::filesystem::create_directories(folder);
        mif = folder + "doc.mif";
        WriteBytes(mif, kMif);
    }
    // Static because gtest builds a new fixture object for each test; an ordinary member would
    // start at 0 every time.
    static inline int counter = 0;
    std::string folder, mif;
};

TEST_F(MifTest, ExtractionWritesOneRowPerDistinctTextInTheSideFileLayout)
{
    Held<clsMIFUtilities> prep;
    // Option 1 makes two index rows out of "cat;dog", and it is written to the index file as the
    // QuonSeg 1 expected below.
    prep->SetSplitOptions(1);
    prep->SetMIFFile(U(mif));
    EXPECT_EQ(prep->Extract(), 0);
    EXPECT_EQ(prep->Extract(), 0) << "the same texts again add no rows";
    EXPECT_EQ(prep->IndexFile(), U(folder + "QUON_ix.mif"));
    // The files are compared after the batch has ended, when they must be complete down to the
    // closing bracket of their TextFlow.
    EXPECT_EQ(prep->EndBatch(), 0);

    // An index row is labelled with the piece itself. The other two files join the name and the
    // original text with " : " and carry no QuonSeg.
    EXPECT_EQ(ReadBytes(folder + "QUON_ix.mif"), "<MIFFile 5.50>\r\n<QuonSeg 1>\r\n<TextFlow \r\n" +
                                                     SideFileParagraph("cat", "cat") +
                                                     SideFileParagraph("dog", "dog") + ">\r\n");
    EXPECT_EQ(ReadBytes(folder + "QUON_xr.mif"),
              "<MIFFile 5.50>\r\n<TextFlow \r\n" +
                  SideFileParagraph("Page : page\\ <$pagenum\\>", "page\\ <$pagenum\\>") +
                  SideFileParagraph("Heading : <$paratext\\>", "<$paratext\\>") + ">\r\n");
    // Variable definitions and paragraph number formats share this file. The formats are labelled
    // by their PgfTag, so Step and Body follow Product, and the empty format of Body gives a row
    // with an empty String.
    EXPECT_EQ(ReadBytes(folder + "QUON_va.mif"), "<MIFFile 5.50>\r\n<TextFlow \r\n" +
                                                     SideFileParagraph("Product : Widget", "Widget") +
                                                     SideFileParagraph("Step : Step <n+>: ", "Step <n+>: ") +
                                                     SideFileParagraph("Body : ", "") + ">\r\n");
    EXPECT_EQ(prep->Errors().Count(), 0);
}

TEST_F(MifTest, TranslatedSideFilesMergeBackIntoTheMif)
{
    {
        // The inner scope destroys the extracting holder before the side files are overwritten,
        // and the merge starts with a new object that has no state from the extraction.
        Held<clsMIFUtilities> prep;
        prep->SetSplitOptions(1);
        prep->SetMIFFile(U(mif));
        prep->Extract();
        prep->EndBatch();
    }
    // The translator's work: strings translated, labels untouched; a
    // translation may be spread over two strings.
    WriteBytes(folder + "QUON_ix.mif", "<MIFFile 5.50>\r\n<QuonSeg 1>\r\n<TextFlow \r\n" +
                                           SideFileParagraph("cat", "Katze") + SideFileParagraph("dog", "") +
                                           ">\r\n");
    // The strings of one paragraph are joined with nothing between them, so the blank after Seite
    // has to be in the first one. Heading has no row here and must keep its definition.
    WriteBytes(folder + "QUON_xr.mif",
               "<MIFFile 5.50>\r\n<TextFlow \r\n <Para \r\n  <QuonTag `Page : page\\ <$pagenum\\>'>\r\n"
               "  <ParaLine \r\n   <String `Seite '>\r\n   <String `<$pagenum\\>'>\r\n  >\r\n >\r\n>\r\n");
    // Product and Body are left out, which must leave their texts unchanged and report no error.
    WriteBytes(folder + "QUON_va.mif", "<MIFFile 5.50>\r\n<TextFlow \r\n" +
                                           SideFileParagraph("Step : Step <n+>: ", "Schritt <n+>: ") + ">\r\n");
    Held<clsMIFUtilities> merge;
    merge->SetMIFFile(U(mif));
    EXPECT_EQ(merge->Merge(), 0);
    EXPECT_EQ(merge->SplitOptions(), 1) << "taken from the index file";
    std::string expected = kMif;
    // The expected text is the original with three replacements, so any other changed byte fails
    // the test. A search text missing from kMif would make std::string::replace throw.
    auto replace = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    replace("<XRefDef `page\\ <$pagenum\\>'>", "<XRefDef `Seite <$pagenum\\>'>");
    replace("<PgfNumFormat `Step <n+>: '>", "<PgfNumFormat `Schritt <n+>: '>");
    // The empty translation of dog leaves its separator standing, which gives "Katze;".
    replace("<MText `cat;dog'>", "<MText `Katze;'>");
    EXPECT_EQ(ReadBytes(mif), expected);
}

TEST_F(MifTest, ProblemsInTheSideFilesAndTheMifAreReported)
{
    // Reading stops at the paragraph without a QuonTag, so the row for dog behind it is not read.
    // The other two side files are not created at all, which accounts for two more of the four
    // problems.
    WriteBytes(folder + "QUON_ix.mif", "<MIFFile 5.50>\r\n<TextFlow \r\n" + SideFileParagraph("cat", "Katze") +
                                           " <Para \r\n  <ParaLine \r\n   <String `lost'>\r\n  >\r\n >\r\n" +
                                           SideFileParagraph("dog", "Hund") + ">\r\n");
    // The MType, MText and String statements are closed but the Marker around them is not.
    // Although cat has a translation, the text must come out unchanged.
    const std::string unfinished = "<MIFFile 5.50>\r\n<Marker <MType 2> <MText `cat'> \r\n<String `tail'>";
    WriteBytes(mif, unfinished);
    Held<clsMIFUtilities> merge;
    // This index file has no QuonSeg statement to take the option from, so it is set by hand.
    merge->SetSplitOptions(1);
    merge->SetMIFFile(U(mif));
    // The result is the number of problems, and the list holds them in the order met: the three
    // side files first, then the MIF file.
    EXPECT_EQ(merge->Merge(), 4);
    EXPECT_EQ(Items(&merge->Errors()),
              (std::vector<std::u16string>{
                  u"Paragraph without its tag, the rest of the file not read : " + U(folder + "QUON_ix.mif"),
                  u"Unable to open translated cross-reference file : " + U(folder + "QUON_xr.mif"),
                  u"Unable to open translated variables file : " + U(folder + "QUON_va.mif"),
                  u"Statement not finished at the end of the file : " + U(mif)}));
    EXPECT_EQ(ReadBytes(mif), unfinished) << "the unfinished statement is kept as it was";
}

TEST_F(MifTest, ANameWithoutAFolderGetsSideFilesInTheCurrentFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process. The checks below are EXPECT and not ASSERT,
    // so a failed one still reaches the line that puts the folder back.
    std::filesystem::current_path(folder);
    Held<clsMIFUtilities> prep;
    prep->SetMIFFile(u"doc.mif");
    EXPECT_EQ(prep->Extract(), 0);
    EXPECT_EQ(prep->IndexFile(), u"QUON_ix.mif");
    EXPECT_EQ(prep->VarFile(), u"QUON_va.mif");
    std::filesystem::current_path(before);
}

// Records the percentages the Progress event reports.
class ProgressSink : public CFakeDispatch {
public:
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // The percentage arrives by reference, as a pointer to a short, so it is copied out during
        // the call.
        values.push_back(*params->rgvarg[0].piVal);
        return S_OK;
    }
    std::vector<short> values;
};

TEST_F(MifTest, ProgressRisesWithEachPieceRead)
{
    // The expected values fit pieces of 32768 bytes rounded to the nearest percent: 32768 of
    // 100000 gives 33, 65536 gives 66, 98304 gives 98, and the rest gives 100.
    WriteBytes(mif, std::string(100000, 'x'));
    Held<clsMIFUtilities> prep;
    IConnectionPointContainer* container = nullptr;
    prep->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    IConnectionPoint* point = nullptr;
    container->FindConnectionPoint(DIID___clsMIFUtilities, &point);
    ProgressSink sink;
    DWORD cookie = 0;
    point->Advise(&sink, &cookie);
    prep->SetMIFFile(U(mif));
    EXPECT_EQ(prep->Extract(), 0);
    EXPECT_EQ(sink.values, (std::vector<short>{33, 66, 98, 100}));
    // The sink lives on the stack and is destroyed before prep, so the connection has to end here.
    // The two interface pointers obtained above are then released.
    point->Unadvise(cookie);
    point->Release();
    container->Release();
}

TEST_F(MifTest, InsetsMoveToTheObjectFileAndBack)
{
    // The first inset has a comment behind =EndInset, which the object file does not keep; the one
    // behind the closing bracket stays in the MIF file.
    const std::string text = "<MIFFile 5.50>\r\n<ImportObject \r\n"
                             "=FrameImage\r\n&%v\r\n&0123ABCD\r\n=EndInset # end\r\n"
                             "> # end of ImportObject\r\n<ImportObject \r\n=TIFF\r\n&FF\r\n=EndInset\r\n>\r\n";
    WriteBytes(mif, text);
    Held<clsMIFUtilities> objects;
    objects->SetMIFFile(U(mif));
    EXPECT_EQ(objects->RemoveObjects(), 0);
    EXPECT_EQ(objects->ObjFile(), U(folder + "doc.obj"));
    // Insets are numbered from 1 in document order, and the same markers head them in the object
    // file.
    EXPECT_EQ(ReadBytes(mif), "<MIFFile 5.50>\r\n<ImportObject \r\n<QuonObj 1>\r\n> # end of ImportObject\r\n"
                              "<ImportObject \r\n<QuonObj 2>\r\n>\r\n");
    EXPECT_EQ(ReadBytes(folder + "doc.obj"), "<QuonObj 1>\r\n=FrameImage\r\n&%v\r\n&0123ABCD\r\n=EndInset\r\n"
                                             "<QuonObj 2>\r\n=TIFF\r\n&FF\r\n=EndInset\r\n<QuonObj End>");

    // Out of order: each marker found with at most one rewind.
    WriteBytes(mif, "a\r\n<QuonObj 2>\r\nb\r\n<QuonObj 1>\r\n");
    EXPECT_EQ(objects->InsertObjects(), 0);
    // An inset replaces just the marker and brings its own line end, so the marker's line end
    // remains as an empty line after =EndInset.
    EXPECT_EQ(ReadBytes(mif), "a\r\n=TIFF\r\n&FF\r\n=EndInset\r\n\r\nb\r\n=FrameImage\r\n&%v\r\n&0123ABCD\r\n"
                              "=EndInset\r\n\r\n");
}

TEST_F(MifTest, AMissingInsetIsReportedAndItsMarkerKept)
{
    // The number 10 begins with the 1 that is looked for, so a comparison by prefix would wrongly
    // insert this inset.
    WriteBytes(folder + "doc.obj", "<QuonObj 10>\r\n=X\r\n=EndInset\r\n<QuonObj End>");
    // The second marker has no number and no closing bracket. It is reported too, without its
    // trailing blank, and both lines stay as they were.
    WriteBytes(mif, "a\r\n<QuonObj 1>\r\n<QuonObj \r\n");
    Held<clsMIFUtilities> objects;
    objects->SetMIFFile(U(mif));
    EXPECT_EQ(objects->InsertObjects(), 2);
    EXPECT_EQ(ReadBytes(mif), "a\r\n<QuonObj 1>\r\n<QuonObj \r\n");
    EXPECT_EQ(Items(&objects->Errors()),
              (std::vector<std::u16string>{u"Inset not found in the object file : <QuonObj 1>",
                                           u"Inset not found in the object file : <QuonObj"}));
}

TEST_F(MifTest, AnObjectFileThatIsTheMifFileItselfIsRefused)
{
    // Named *.obj, the MIF file would be its own default object file.
    const std::string named = folder + "drawing.obj";
    const std::string text = "<MIFFile 5.50>\r\n<ImportObject \r\n=TIFF\r\n&FF\r\n=EndInset\r\n>\r\n";
    WriteBytes(named, text);
    Held<clsMIFUtilities> objects;
    objects->SetMIFFile(U(named));
    EXPECT_EQ(objects->RemoveObjects(), 1);
    // Writing the object file over its own source would lose the document, so the bytes are
    // compared after both refused calls.
    EXPECT_EQ(ReadBytes(named), text);
    EXPECT_EQ(objects->InsertObjects(), 1);
    EXPECT_EQ(ReadBytes(named), text);
    EXPECT_EQ(Items(&objects->Errors()).back(), u"Unable to open Object file");
}

TEST(MifObjectNameTest, OnlyAPointInTheFileNameMakesTheObjectFileName)
{
    // The folder's name has a point and the file's has none. Cutting at the last point of the
    // whole path would give a.obj beside the folder instead of guide.obj inside it.
    const std::string folder = TestFolder() + "/a.b";
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "/guide", "x\r\n");
    Held<clsMIFUtilities> objects;
    objects->SetMIFFile(U(folder + "/guide"));
    EXPECT_EQ(objects->RemoveObjects(), 0);
    EXPECT_EQ(objects->ObjFile(), U(folder + "/guide.obj"));
}

} // namespace
