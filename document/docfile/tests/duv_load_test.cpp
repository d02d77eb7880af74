// Loading documents of every version of the format, and what a damaged or
// hostile file does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "afx/archive.h"
#include "afx/exceptions.h"
#include "afx/file.h"
#include "document/k63cmndoc.h"
#include "duv_bytes.h"

namespace {

// Loads bytes into doc; the archive exception's cause, or -1 when it loads.
int Load(CK63CmnDoc& doc, const std::string& bytes)
{
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    try {
        doc.Serialize(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        // The cause is read before Delete, which may free the exception object. Abort then closes
        // the archive without raising a further exception.
        const int cause = e->m_cause;
        e->Delete();
        ar.Abort();
        return cause;
    } catch (CException* e) {
        e->Delete();
        ar.Abort();
        return 1000;
    }
    return -1;
}

std::string Store(CK63CmnDoc& doc)
{
    CMemFile file;
    {
        // The inner block ends the archive's life before the buffer is measured; Close flushes
        // what the archive still holds, so GetLength counts the whole document.
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::string ItemText(CUndoSegList& list, int index)
{
    POSITION pos = list.FindIndex(index);
    return pos ? std::string(CString(list.GetAt(pos).m_strText)) : std::string("<none>");
}

struct VersionCase {
    double version;
    bool hasData;
    DWORD readFlags;       // flags after loading
    DWORD reserved;
    long sourceMarker;
    DWORD builtFromOTF;
    const char* password;
};

class DuvVersions : public ::testing::TestWithParam<VersionCase> {};

// These files put the source list first, then the translation, then any data. The header is made
// with flags 0x1, yet 0x3 is expected: from 0.09 on loading adds bit 0x2 to the word it read, and
// below that, where DuvHeader writes no word, both bits are assumed.
TEST_P(DuvVersions, OldVersionLoadsWithAssumedFieldsAndCurrentOrder)
{
    const VersionCase& c = GetParam();
    DuvBytes b = DuvHeader(c.version, 0x1);
    AppendList(b, "src");
    AppendList(b, "tran");
    if (c.hasData)
        AppendData(b);

    CK63CmnDoc doc;
    ASSERT_EQ(-1, Load(doc, b.Bytes()));
    EXPECT_EQ(c.version, doc.m_dVersion);
    EXPECT_EQ(c.readFlags, doc.m_dwDocFlags);
    EXPECT_EQ(c.reserved, doc.m_dwReserved);
    EXPECT_EQ(c.sourceMarker, doc.m_nSourceGotoMarker);
    EXPECT_EQ(c.builtFromOTF, doc.m_dwBuiltFromOTF);
    EXPECT_STREQ(c.password, doc.m_strLockPassword);
    EXPECT_EQ(1252, doc.m_nSourceCP);
    EXPECT_STREQ("PL", doc.m_strTargetLang);
    // Font puts its tag in the first of the 60 bytes, the low byte of lfHeight; 'S' and 'T' show
    // that the two fonts were not swapped.
    EXPECT_EQ('S', doc.m_lfSource.lfHeight & 0xFF);
    EXPECT_EQ('T', doc.m_lfTran.lfHeight & 0xFF);
    EXPECT_EQ("src one", ItemText(doc.m_SourceSegList, 1));
    EXPECT_EQ("tran two", ItemText(doc.m_TranSegList, 2));
    EXPECT_EQ(c.hasData ? 4 : 0, doc.m_SegDataArr.GetSize());
}

// The versions lie on both sides of several header thresholds. The reserved value 7 is written
// only above 0.02, so the first row expects 0 and the second 7; the markers come with 0.07, so
// both rows expect -1.
INSTANTIATE_TEST_SUITE_P(
    Versions, DuvVersions,
    ::testing::Values(VersionCase{0.02, false, 0x3, 0, -1, 0, ""},
                      VersionCase{0.03, false, 0x3, 7, -1, 0, ""},
                      VersionCase{0.08, true, 0x3, 7, 3, 1, ""},
                      // From 0.09 on the flags word is read: 0x1 as written.
                      VersionCase{0.11, true, 0x3, 7, 3, 1, "lock"}));

TEST(DuvLoad, CurrentVersionWithDataFirstLoadsAndCountsLockedSegments)
{
    DuvBytes b = DuvHeader(0.12, 0x2 | 0x1);
    AppendData(b);
    AppendList(b, "tran");
    AppendList(b, "src");
    CK63CmnDoc doc;
    ASSERT_EQ(-1, Load(doc, b.Bytes()));
    EXPECT_EQ("src one", ItemText(doc.m_SourceSegList, 1));
    EXPECT_EQ("tran one", ItemText(doc.m_TranSegList, 1));
    EXPECT_EQ(75.0, doc.m_SegDataArr.GetAt(2).m_dScore);
    EXPECT_EQ(1, doc.m_nLockedSegs);
}

// Starting from 0.08, saving has to change the version and the order of the parts, and to write
// fields that file never had, such as the flags.
TEST(DuvLoad, SavedDocumentIsCurrentVersionDataFirstAndReadsBackEqual)
{
    DuvBytes b = DuvHeader(0.08);
    AppendList(b, "src");
    AppendList(b, "tran");
    AppendData(b);
    CK63CmnDoc doc;
    ASSERT_EQ(-1, Load(doc, b.Bytes()));
    const std::string saved = Store(doc);

    double version;
    std::memcpy(&version, saved.data(), 8);
    EXPECT_EQ(0.12, version);

    CK63CmnDoc again;
    ASSERT_EQ(-1, Load(again, saved));
    EXPECT_EQ(0.12, again.m_dVersion);
    EXPECT_TRUE(again.m_dwDocFlags & DOCF_DATA_FIRST);
    EXPECT_EQ(doc.m_strSourceFile, again.m_strSourceFile);
    EXPECT_EQ(doc.m_nTranGotoMarker, again.m_nTranGotoMarker);
    EXPECT_EQ(0, std::memcmp(&doc.m_lfTran, &again.m_lfTran, sizeof(LOGFONT)));
    EXPECT_EQ(doc.m_SourceSegList.GetCount(), again.m_SourceSegList.GetCount());
    EXPECT_EQ("tran two", ItemText(again.m_TranSegList, 2));
    EXPECT_EQ(0x10010, again.m_SegDataArr.GetAt(1).m_nFlags);
    // Storing the loaded copy gives the same bytes.
    EXPECT_EQ(saved, Store(again));
}

// A 0.12 file without the data-first flag is refused, so a document that was never loaded from a
// file must still be stored with it.
TEST(DuvLoad, NewDocumentSavedAndOpenedAgainLoads)
{
    CK63CmnDoc doc;
    CK63CmnDoc again;
    EXPECT_EQ(-1, Load(again, Store(doc)));
    EXPECT_TRUE(again.m_dwDocFlags & DOCF_DATA_FIRST);
}

TEST(DuvLoad, HeaderSegmentCountsTheListsCannotHoldAreCountedAgain)
{
    for (unsigned long long count : {0x7FFFFFF0ull, 0xFFFFFFFFull}) {
        DuvBytes b;
        // The header is spelled out because DuvHeader fixes both segment counts at 2. The source
        // count is the huge value and is replaced by 2, for the texts numbered 1 and 2; the
        // translation count of 1 differs from its list but is possible, so it stays.
        b.F64(0.12).U32(0).Str("").U32(1252).U32(1250).Str("EN").Str("DE").U32(0).Str("RTF").Str("a.rtf")
            .Str("").U32(count).U32(1).Font('S').Font('T').U32(0).U32(0).U32(0).U32(0).U32(0x2);
        AppendData(b);
        AppendList(b, "tran");
        AppendList(b, "src");
        CK63CmnDoc doc;
        ASSERT_EQ(-1, Load(doc, b.Bytes()));
        EXPECT_EQ(2, doc.m_nSourceSegs);
        EXPECT_EQ(1, doc.m_nTranSegs); // as stored: the list can hold it
    }
}

TEST(DuvLoad, EntryShorterThanAVersionLoadsWithoutError)
{
    for (const std::string& bytes : {std::string(), std::string("\x01\x02\x03", 3)}) {
        CK63CmnDoc doc;
        EXPECT_EQ(-1, Load(doc, bytes));
    }
}

struct BadCase {
    std::string name;
    std::string bytes;
    int cause;
};

std::string Truncated(const std::string& s, size_t cut)
{
    // cut must not exceed the size: the unsigned subtraction would wrap and substr would return
    // the whole string.
    return s.substr(0, s.size() - cut);
}

std::string GoodCurrent()
{
    DuvBytes b = DuvHeader(0.12);
    AppendData(b);
    AppendList(b, "tran");
    AppendList(b, "src");
    return b.Bytes();
}

std::vector<BadCase> BadFiles()
{
    std::vector<BadCase> cases;
    cases.push_back({"version 0.13", DuvHeader(0.13).Bytes(), CArchiveException::badIndex});
    cases.push_back({"version -0.5", DuvHeader(-0.5).Bytes(), CArchiveException::badIndex});
    {
        DuvBytes b = DuvHeader(0.12, 0x1);
        AppendData(b);
        AppendList(b, "t");
        AppendList(b, "s");
        cases.push_back({"0.12 without data-first flag", b.Bytes(), CArchiveException::generic});
    }
    // The last text, "src two", takes 14 bytes as UTF-16; cutting 5 leaves 9, so only the end of
    // the last string is missing.
    cases.push_back({"truncated", Truncated(GoodCurrent(), 5), CArchiveException::endOfFile});
    cases.push_back({"header only", DuvHeader(0.12).Bytes(), CArchiveException::endOfFile});
    {
        DuvBytes b = DuvHeader(0.12);
        // Count writes 0xFFFF and then the 32-bit value. At 20 bytes a record this claims
        // 85,899,345,600 bytes, which must be refused before any array is sized.
        b.Count(0xFFFFFFF0ull);
        cases.push_back({"data count far beyond the file", b.Bytes(), CArchiveException::endOfFile});
    }
    {
        DuvBytes b = DuvHeader(0.12);
        b.Count(0).Count(200000000);
        cases.push_back({"list count far beyond the file", b.Bytes(), CArchiveException::endOfFile});
    }
    {
        DuvBytes b = DuvHeader(0.12);
        b.Count(0).Count(1).U32(0).U32(0x20).U32(0).U32(1);
        b.U16(0).Raw("\xFF").U16(0xFFFE).Raw("\xFF").U16(0xFFFF).U32(0x7FFFFFFF);
        cases.push_back({"text length overruns", b.Bytes(), CArchiveException::endOfFile});
    }
    {
        DuvBytes b;
        // 0xFF announces a 16-bit length and 0xFFFF a 32-bit one, here 4,294,967,280, with no byte
        // after it.
        b.F64(0.12).U32(1).Raw("\xFF").U16(0xFFFF).U32(0xFFFFFFF0u);
        cases.push_back({"password length overruns", b.Bytes(), CArchiveException::endOfFile});
    }
    {
        // A text's 32-bit length 0xFFFFFFFF: the layout check once took it
        // for the UTF-16 marker and passed the file; loading then failed
        // with the lists already emptied.
        DuvBytes b = DuvHeader(0.12);
        AppendData(b);
        b.Count(1).U32(1).U32(0x20).U32(0).U32(1).Raw(std::string(7, '\xFF')).Raw("\x65");
        // 0x65 is 101, and 202 bytes follow, as for 101 UTF-16 units; Count(0) completes the
        // source list. Only the all-ones length makes this file bad.
        b.Raw(std::string(2 * 0x65, 'a')).Count(0);
        cases.push_back({"text length of all ones", b.Bytes(), CArchiveException::endOfFile});
    }
    for (long seg : {2000000L, 0x7FFFFFF0L, -1L, -0x7FFFFFFFL}) {
        DuvBytes b = DuvHeader(0.12);
        // Data and translation are whole, so the bad number is met only in the last list, when
        // loading without a prior check would have replaced the other parts.
        AppendData(b);
        AppendList(b, "tran");
        b.Count(1).Segment(1, 0x20, 0, seg, "far");
        cases.push_back({"segment numbered " + std::to_string(seg), b.Bytes(), CArchiveException::badIndex});
    }
    {
        DuvBytes b;
        b.F64(std::nan(""));
        // Every ordered comparison with NaN is false, so a check written as "below 0 or above
        // 0.12" would let it pass. The rest of the file is good, which leaves the version as the
        // only cause.
        cases.push_back({"version not a number", b.Bytes() + GoodCurrent().substr(8),
                         CArchiveException::badIndex});
    }
    return cases;
}

TEST(DuvLoad, DamagedFilesFailWithTheirCauseAndLeaveTheDocumentUnchanged)
{
    for (const BadCase& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        CK63CmnDoc doc;
        // Each case starts from known content, so the checks below can tell an untouched document
        // from one emptied or half replaced.
        ASSERT_EQ(-1, Load(doc, GoodCurrent()));
        EXPECT_EQ(c.cause, Load(doc, c.bytes));
        EXPECT_EQ("src one", ItemText(doc.m_SourceSegList, 1));
        EXPECT_EQ("tran two", ItemText(doc.m_TranSegList, 2));
        EXPECT_EQ(4, doc.m_SegDataArr.GetSize());
        EXPECT_STREQ("lock", doc.m_strLockPassword);
        EXPECT_EQ(0.12, doc.m_dVersion);
    }
}

} // namespace
