// Opening and saving the editor's document on disk: the container keeps its
// other entries, a failed save keeps the old file, a damaged file is
// reported and leaves the open document as it was.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

#include "afx/file.h"
#include "test_doc.h"
#include "textcore/zfile.h"

namespace {

// With modeCreate the container starts afresh and holds just this entry; with modeWrite alone the
// entry joins those already there. A failed open ends only this helper, so the calling test
// records the failure and runs on.
void WriteEntry(const std::string& path, const char* entry, const std::string& bytes, UINT flags)
{
    CZFile file(entry, static_cast<const char*>(NULL));
    ASSERT_TRUE(file.Open(path.c_str(), flags));
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
}

// The marker text keeps an entry that cannot be opened apart from one that is there but empty,
// which gives an empty string.
std::string ReadEntry(const std::string& path, const char* entry)
{
    CZFile file(entry, "m");
    if (!file.Open(path.c_str(), CFile::modeRead))
        return "<missing>";
    std::string bytes;
    char buffer[256];
    for (UINT n; (n = file.Read(buffer, sizeof(buffer))) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

std::string Path(const char* name)
{
    return TestDir() + "/" + name;
}

// Storing breaks off after the document was written, as a full disk would.
class CFailingSaveDoc : public CTestDoc {
public:
    std::string chosen; // what the Save As prompt answers
    BOOL PromptSaveName(CString& name, BOOL) override
    {
        name = chosen.c_str();
        return TRUE;
    }
    // The base class writes the whole document before the exception is thrown, so the save fails
    // with data already stored. Loading is not affected.
    void Serialize(CArchive& ar) override
    {
        CTestDoc::Serialize(ar);
        if (ar.IsStoring())
            AfxThrowFileException(CFileException::diskFull);
    }
};

TEST(SubstDocFiles, ConstructionWithoutMemoryServerReportsItOnce)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Failed to load the Translation Memory DLL.", boxes.Boxes()[0].text);
    EXPECT_EQ(nullptr, doc.m_pTMObj);
    EXPECT_EQ(nullptr, doc.m_pTMOObj);
}

TEST(SubstDocFiles, SaveKeepsSkeletonEntriesAndReadsBack)
{
    CMessageBoxCapture boxes;
    const std::string path = Path("keep.duv");
    // The container exists before the document is saved for the first time, so the save has to add
    // its own entry beside the skeleton and not start the file again.
    WriteEntry(path, "skl", "skeleton bytes", CFile::modeCreate | CFile::modeWrite);
    CTestDoc doc;
    FillDocument(doc);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ("skeleton bytes", ReadEntry(path, "skl"));

    CTestDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    EXPECT_EQ(ListText(doc.m_TranSegList), ListText(again.m_TranSegList));
    EXPECT_EQ(ListText(doc.m_SourceSegList), ListText(again.m_SourceSegList));
    EXPECT_STREQ("DE", again.m_strTargetLang);
    EXPECT_FALSE(again.IsModified());
}

// A good file is written first, then two saves of another document onto it fail: one with a given
// path, one through the Save As prompt. The good file must survive both with its text and its
// extra entry.
TEST(SubstDocFiles, FailedSaveOrSaveAsKeepsThePreviousFileAndItsEntries)
{
    CMessageBoxCapture boxes;
    const std::string path = Path("failing.duv");
    {
        CTestDoc doc;
        FillDocument(doc);
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    WriteEntry(path, "sklu", "unicode skeleton", CFile::modeWrite);
    CFailingSaveDoc failing;
    // This text would turn up in the reopened file if a failed save had replaced the old content.
    AddItem(failing.m_SourceSegList, 1, "other");
    boxes.Clear();
    EXPECT_FALSE(failing.DoSave(path.c_str(), TRUE));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Disk full saving file: " + path +
                  "\nPlease free up some disk space on this drive and save again or save to a different drive."
                  "\nIF YOU DO NOT RE-SAVE YOUR FILE YOUR WORK WILL BE LOST!",
              boxes.Boxes()[0].text);
    // MB_OK is zero, so the comparison also rules out an icon or further buttons.
    EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.Boxes()[0].type);
    EXPECT_TRUE(failing.IsModified());

    // Save As onto an existing file that then fails leaves that file too.
    failing.chosen = path;
    // Without a path DoSave asks PromptSaveName, which answers with the existing file. As the save
    // fails, the document must not take over that name, which the last check of this test
    // confirms.
    EXPECT_FALSE(failing.DoSave(NULL, TRUE));

    CTestDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    EXPECT_EQ("<file>|One source.|Two source.|", ListText(reopened.m_SourceSegList));
    EXPECT_EQ("unicode skeleton", ReadEntry(path, "sklu"));
    EXPECT_TRUE(failing.GetPathName().IsEmpty());
}

TEST(SubstDocFiles, DamagedFileIsReportedAndLeavesTheOpenDocumentUnchanged)
{
    CMessageBoxCapture boxes;
    const std::string good = Path("good.duv");
    CTestDoc doc;
    FillDocument(doc);
    ASSERT_TRUE(doc.OnSaveDocument(good.c_str()));
    const std::string before = ListText(doc.m_TranSegList);

    // A count of elements far beyond the file, in a proper container.
    std::string bytes = ReadEntry(good, "-");
    const std::string hostile = Path("hostile.duv");
    // Half of the entry's bytes are packed again as a new entry. The container itself is therefore
    // well formed, and the data runs out only while the document is being read from it.
    std::string cut = bytes.substr(0, bytes.size() / 2);
    WriteEntry(hostile, "-", cut, CFile::modeCreate | CFile::modeWrite);
    // A container cut short on disk.
    const std::string broken = Path("broken.duv");
    {
        std::ifstream in(good, std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(broken, std::ios::binary);
        out << raw.substr(0, raw.size() * 2 / 3);
    }
    // An entry that inflates a thousandfold (16 MiB of zeros).
    const std::string bomb = Path("bomb.duv");
    {
        const std::string zeros(16u << 20, '\0');
        // compressBound gives the largest size the packed data can need. compress2 then puts the
        // real length into the same variable, and the buffer is trimmed to it before it is
        // written.
        uLongf size = compressBound(zeros.size());
        std::string packed(size, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
                  zeros.size(), Z_BEST_COMPRESSION);
        packed.resize(size);
        // Writes the low byte first whatever the byte order of the machine: 1 becomes the bytes 1,
        // 0, 0, 0.
        auto le32 = [](uLong v) {
            std::string b(4, '\0');
            for (int i = 0; i < 4; ++i)
                b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
            return b;
        };
        // The checksum covers the unpacked zeros, not the packed bytes.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
        std::ofstream(bomb, std::ios::binary) << "QuonARCH" << le32(1) << "-" << le32(packed.size()) << packed
                                              << le32(crc);
    }
    // A file of no bytes: not even a container.
    const std::string empty = Path("nothing.duv");
    std::ofstream(empty, std::ios::binary).close();
    // The last path is never created, so a file that does not exist is held to the same rules as
    // the damaged ones.
    for (const std::string& path : {hostile, broken, bomb, empty, Path("missing.duv")}) {
        SCOPED_TRACE(path);
        boxes.Clear();
        // Set again for each file, so that the check at the end of the loop shows that a failed
        // open does not clear the flag.
        doc.SetModifiedFlag(TRUE);
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(1u, boxes.Boxes().size());
        // The message names the file, whatever is wrong inside it.
        EXPECT_NE(boxes.Boxes()[0].text.find(path), std::string::npos) << boxes.Boxes()[0].text;
        EXPECT_EQ(before, ListText(doc.m_TranSegList));
        // FillDocument sizes the array to 4 for its two segments, and a failed load must not have
        // resized it.
        EXPECT_EQ(4, doc.m_SegDataArr.GetSize());
        EXPECT_TRUE(doc.IsModified());
    }
}

// An entry of no bytes is not damage, unlike the file of no bytes in the test above. The open
// succeeds and the earlier content goes, including the source language that FillDocument had set.
TEST(SubstDocFiles, EmptyEntryOpensAsNewEmptyDocument)
{
    CMessageBoxCapture boxes;
    const std::string path = Path("empty.duv");
    WriteEntry(path, "-", "", CFile::modeCreate | CFile::modeWrite);
    CTestDoc doc;
    FillDocument(doc);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_TRUE(doc.m_SourceSegList.IsEmpty());
    EXPECT_TRUE(doc.m_TranSegList.IsEmpty());
    EXPECT_TRUE(doc.m_strSourceLang.IsEmpty());
}

TEST(SubstDocFiles, AlignmentDocumentIsSavedAsTranslationDocument)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    FillDocument(doc);
    doc.m_dwFileType = DOCTYPE_ALIGNMENT;
    const std::string path = Path("aligned.duv");
    ASSERT_TRUE(doc.DoSave(path.c_str(), TRUE));
    // The type changes in the open document too, not just in the file.
    EXPECT_EQ(DOCTYPE_TRANSLATION, doc.m_dwFileType);
    EXPECT_STREQ(path.c_str(), doc.GetPathName());
}

TEST(SubstDocFiles, StaleWordCountsAreClearedForADoubleByteSource)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    FillDocument(doc);
    // The record is changed directly below, so undo recording is switched off first.
    doc.EnableUndo(FALSE);
    CSegData& data = const_cast<CSegData&>(doc.m_SegDataArr.ElementAt(1));
    data.m_dwWords = 5;
    data.m_nFlags = SD_COUNTED | SD_ACCEPTED;
    // Code page 932 is a double-byte Japanese one. It is set after the counts, so the stored
    // document combines word counts with a source for which they do not hold.
    doc.m_nSourceCP = 932;
    doc.m_dwDocFlags = DOCF_COUNTS_VALID | DOCF_COUNTS_VALID2;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The qualified name bypasses the override in CK63SubstDoc, so the stale counts reach the
        // file unchanged and the clearing can only come from the load below.
        doc.CK63CmnDoc::Serialize(ar); // the counts as they were
        // Closing flushes what the archive still buffers; the file must be complete before it is
        // rewound and read.
        ar.Close();
    }
    file.SeekToBegin();
    CTestDoc loaded;
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    ar.Close();
    EXPECT_EQ(0u, loaded.m_SegDataArr.GetAt(1).m_dwWords);
    // Only the counted mark goes. That the segment was accepted has nothing to do with its words
    // and is kept.
    EXPECT_EQ(SD_ACCEPTED, loaded.m_SegDataArr.GetAt(1).m_nFlags);
    EXPECT_EQ(DOCF_ALL_COUNTS | DOCF_DATA_FIRST, loaded.m_dwDocFlags);
}

// Without a request the answer is FALSE and nothing is asked. After No the request is gone, so the
// next call is quiet again. After Yes the request stands, and later calls answer TRUE without a
// second question, which is why two requests give exactly two boxes.
TEST(SubstDocFiles, StopQuestionAnsweredNoClearsTheRequest)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    EXPECT_FALSE(doc.StopProcessNow(0));
    doc.m_bStopRequested = 1;
    boxes.Clear();
    boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(doc.StopProcessNow(1));
    EXPECT_EQ("Are you sure you want to terminate\nthe analysis process?", boxes.Boxes().at(0).text);
    EXPECT_FALSE(doc.StopProcessNow(0));
    doc.m_bStopRequested = 1;
    boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(doc.StopProcessNow(0));
    EXPECT_TRUE(doc.StopProcessNow(0));
    EXPECT_EQ(2u, boxes.Boxes().size());
}

TEST(SubstDocFiles, ViewTypeMasks)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    EXPECT_EQ(0x822, doc.GetViewTypes(1, 1));
    // Compared with the line above, clearing the second argument adds the bit 0x8: 0x822 becomes
    // 0x82A. The third mask, 0xC3F, contains all bits of both.
    EXPECT_EQ(0x82A, doc.GetViewTypes(1, 0));
    EXPECT_EQ(0xC3F, doc.GetViewTypes(0, 1));
}

} // namespace
