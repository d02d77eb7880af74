// Skeleton files: the header check, paragraph and entry accessors, hostile
// lengths, finding a document's skeleton and storing one in front of it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "afx/exceptions.h"
#include "exchange/sklparse.h"
#include "exchange/ssexception.h"
#include "otftest.h"
#include "textcore/zfile.h"

namespace {

// Writes the archive forms of a skeleton.
class SklWriter {
public:
    // The signature is cut to six characters and padded with zeros to seven bytes. The default
    // value 7 is what Accessors expects back from the constructor.
    SklWriter& Header(const char* signature, double version, DWORD value = 7)
    {
        char sig[7] = {0};
        std::strncpy(sig, signature, 6);
        m_bytes.append(sig, 7);
        char raw[8];
        std::memcpy(raw, &version, 8);
        m_bytes.append(raw, 8);
        return Dword(value);
    }
    // Lowest byte first, the order ReadDword puts together again.
    SklWriter& Dword(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    SklWriter& Word(WORD v)
    {
        m_bytes += static_cast<char>(v & 0xFF);
        m_bytes += static_cast<char>(v >> 8);
        return *this;
    }
    // Lengths up to 254 take one byte. Longer strings get the byte 0xFF and a word: 300 is written
    // as FF 2C 01.
    SklWriter& String(const std::string& s)
    {
        if (s.size() < 255) {
            m_bytes += static_cast<char>(s.size());
        } else {
            m_bytes += static_cast<char>(0xFF);
            Word(static_cast<WORD>(s.size()));
        }
        m_bytes += s;
        return *this;
    }
    // A word count and then the strings, as ReadStringList takes them.
    SklWriter& List(const std::vector<std::string>& strings)
    {
        Word(static_cast<WORD>(strings.size()));
        for (const std::string& s : strings)
            String(s);
        return *this;
    }
    // Entries: a list each; an entry holding the single string "-" is absent.
    SklWriter& Array(const std::vector<std::vector<std::string>>& entries)
    {
        Word(static_cast<WORD>(entries.size()));
        for (const auto& e : entries) {
            if (e.size() == 1 && e[0] == "-") {
                // The presence mark that ReadEntryArray turns into a null entry; no list may
                // follow it.
                Dword(0);
            } else {
                Dword(1);
                List(e);
            }
        }
        return *this;
    }
    // Writes the fields in ReadPara's order. The second list, the footnote, its end and the place
    // are fixed, so a test varies just the number, the lines and the generics. The trailing HTML
    // lists are not written here; a test that wants them adds them itself.
    SklWriter& Para(DWORD number, const std::vector<std::string>& lines,
                    const std::vector<std::vector<std::string>>& generics = {},
                    const std::vector<std::vector<std::string>>& genericEnds = {})
    {
        Dword(number);
        List(lines);
        List({"second"});
        Array(generics);
        Array(genericEnds);
        Array({{"fn1"}});
        Array({{"fnEnd1"}});
        return Array({{"place1"}});
    }
    // Adds bytes unchanged, for forms the other methods cannot produce, such as wide strings and
    // broken lengths.
    SklWriter& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    // Can be called on an unused writer, which gives an empty file.
    std::string Save(const std::string& name) const
    {
        const std::string path = TestPath(name);
        WriteBytes(path, m_bytes);
        return path;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Null and empty lists are told apart, since an absent entry is null. The head is read only when
// there is one.
std::string First(CStringList* list)
{
    return list == nullptr ? std::string("<null>") : std::string(list->IsEmpty() ? "" : list->GetHead());
}

// Gives the cause of an archive exception, or -1 when f returns normally. Other exceptions pass
// through and fail the test.
int ArchiveCause(const std::function<void()>& f)
{
    try {
        f();
    } catch (CArchiveException* e) {
        // Copied first, because Delete ends the exception object.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Joins text and code so that one comparison checks both; an empty string means nothing was
// thrown.
std::string MergeError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SSException& e) {
        return std::string(e.GetText()) + "/" + std::to_string(e.GetCode());
    }
    return "";
}

// The part after the slash is the exception's code, as MergeError appends it.
const char kMergeError[] = "Error Merging file: possible due to incorrect format file (.skl file)/0";

// The parser leaves the version and the HTML flag in globals, so each test starts from cleared
// values and does not depend on the one before.
class Skeleton : public testing::Test {
protected:
    void SetUp() override
    {
        g_bHTMLSkl = 0;
        g_dSklVersion = 0;
    }
};

// One parser serves both tables, so their rows depend on order: the openings in the first table
// fill the stacks that later rows and the second table empty.
TEST_F(Skeleton, Accessors)
{
    // Generic 2 is absent but has an end, which shows that an absent opening still counts as open.
    const std::string path = SklWriter()
                                 .Header("k63rtf", 1.02)
                                 .Para(1, {"{\\rtf1 ", "Lead9"}, {{"<b>"}, {"-"}, {"<i>x"}}, {{"</b>"}, {"e2"}, {"e3"}})
                                 .Save("a.skl");
    int header = 0;
    CSklParse skl(path.c_str(), &header, "k63rtf");
    EXPECT_EQ(header, 7);
    CStringList* list = nullptr;
    ASSERT_EQ(skl.GetParagraph(1, &list), 0);
    ASSERT_EQ(list->GetCount(), 2);
    // The digit at the end of the last line brings the added space.
    EXPECT_EQ(std::string(list->GetTail()), "Lead9 ");

    // Generics 1, 2 and 3 are opened, then two ends without a number close 3 and 2. Generic 1
    // stays open, as the end asked for by number does not touch the stack.
    const struct {
        const char* call;
        std::function<int(CStringList**)> get;
        int result;
        const char* first;
    } cases[] = {
        {"GetGeneric(1)", [&](CStringList** l) { return skl.GetGeneric(1, l); }, 0, "<b>"},
        {"GetGeneric(2) absent", [&](CStringList** l) { return skl.GetGeneric(2, l); }, -1, "<null>"},
        {"GetGeneric(3) spaced", [&](CStringList** l) { return skl.GetGeneric(3, l); }, 0, "<i>x "},
        {"GetGenericEnd() of 3", [&](CStringList** l) { return skl.GetGenericEnd(l); }, 0, "e3 "},
        {"GetGenericEnd() of 2", [&](CStringList** l) { return skl.GetGenericEnd(l); }, 0, "e2 "},
        {"GetGenericEnd(1)", [&](CStringList** l) { return skl.GetGenericEnd(1, l); }, 0, "</b>"},
        {"GetFootnote(1)", [&](CStringList** l) { return skl.GetFootnote(1, l); }, 0, "fn1 "},
        {"GetFootnoteEnd()", [&](CStringList** l) { return skl.GetFootnoteEnd(l); }, 0, "fnEnd1 "},
        {"GetPlace(1)", [&](CStringList** l) { return skl.GetPlace(1, l); }, 0, "place1 "},
    };
    for (const auto& c : cases) {
        CStringList* entry = nullptr;
        EXPECT_EQ(c.get(&entry), c.result) << c.call;
        EXPECT_EQ(First(entry), c.first) << c.call;
    }
    // The two bad generic numbers throw before anything is pushed, so generic 1 is still the only
    // one open. The first end closes it and the second finds an empty stack. The footnote was
    // already closed in the table above.
    const struct {
        const char* call;
        std::function<void()> f;
    } errors[] = {
        {"GetGeneric(0)", [&] { skl.GetGeneric(0, &list); }},
        {"GetGeneric(4)", [&] { skl.GetGeneric(4, &list); }},
        {"GetPlace(2)", [&] { skl.GetPlace(2, &list); }},
        {"GetGenericEnd() open generic 1 only", [&] { skl.GetGenericEnd(&list); skl.GetGenericEnd(&list); }},
        {"GetFootnoteEnd() empty stack", [&] { skl.GetFootnoteEnd(&list); }},
    };
    for (const auto& e : errors)
        EXPECT_EQ(MergeError(e.f), kMergeError) << e.call;
}

// The accented letter ends in the byte A9, which is no ASCII letter, so no space follows it. An
// existing space is not doubled, and an empty string stays empty.
TEST_F(Skeleton, AddSpaceOnlyAfterAsciiLetterOrDigit)
{
    const struct {
        const char* last;
        const char* after;
    } cases[] = {{"a", "a "}, {"Z9", "Z9 "}, {"end.", "end."}, {"x ", "x "}, {"caf\xc3\xa9", "caf\xc3\xa9"}, {"", ""}};
    for (const auto& c : cases) {
        CStringList list;
        list.AddTail("first");
        list.AddTail(c.last);
        CSklParse::AddSpace(&list);
        EXPECT_EQ(std::string(list.GetTail()), c.after);
    }
    // Absent entries reach AddSpace as null, so this must do nothing.
    CSklParse::AddSpace(nullptr);
}

// The file's signature is in capitals and the expected one is not; the second check differs in the
// letters themselves.
TEST_F(Skeleton, SignatureIgnoresCaseAndMustMatch)
{
    const std::string path = SklWriter().Header("K63RTF", 1.0).Para(1, {"x"}).Save("b.skl");
    EXPECT_EQ(ArchiveCause([&] { CSklParse skl(path.c_str(), nullptr, "k63rtf"); }), -1);
    EXPECT_EQ(ArchiveCause([&] { CSklParse skl(path.c_str(), nullptr, "k63htm"); }), CArchiveException::badSchema);
}

// A version equal to the limit passes and one just above it, 1.0201, is refused as a bad schema.
// Neither file needs a paragraph, because the constructor reads the header alone.
TEST_F(Skeleton, VersionAboveOnePointZeroTwoRejected)
{
    const std::string ok = SklWriter().Header("k63rtf", 1.02).Save("v1.skl");
    const std::string high = SklWriter().Header("k63rtf", 1.0201).Save("v2.skl");
    EXPECT_EQ(ArchiveCause([&] { CSklParse skl(ok.c_str(), nullptr, "k63rtf"); }), -1);
    EXPECT_DOUBLE_EQ(g_dSklVersion, 1.02);
    EXPECT_EQ(ArchiveCause([&] { CSklParse skl(high.c_str(), nullptr, "k63rtf"); }), CArchiveException::badSchema);
}

// Going from 2 to 5 skips 3 and 4. Asking for 4 then reads 6, which is too high and gives the
// merge error. That used up the last paragraph, so asking for 7 finds the end of the data.
TEST_F(Skeleton, ParagraphsForwardOnly)
{
    SklWriter w;
    w.Header("k63rtf", 1.0);
    // The full stop keeps AddSpace from changing the line.
    for (DWORD n = 1; n <= 6; ++n)
        w.Para(n, {"line" + std::to_string(n) + "."});
    const std::string path = w.Save("c.skl");
    CSklParse skl(path.c_str(), nullptr, "k63rtf");
    CStringList* lines = nullptr;
    for (int n : {1, 2, 5}) {
        ASSERT_EQ(skl.GetParagraph(n, &lines), 0);
        EXPECT_EQ(First(lines), "line" + std::to_string(n) + ".");
    }
    EXPECT_EQ(MergeError([&] { skl.GetParagraph(4, &lines); }), kMergeError);
    EXPECT_EQ(ArchiveCause([&] { skl.GetParagraph(7, &lines); }), CArchiveException::endOfFile);
}

// Six bytes are too few for a signature, so they are read as a paragraph: the number 3 takes four
// and the list count 1 takes two. No byte is left for the one string, and ReadCount throws.
TEST_F(Skeleton, ShortStreamHasNoHeader)
{
    SklWriter w;
    w.Dword(3).List({"x"}).List({}).Array({}).Array({}).Array({}).Array({}).Array({});
    ASSERT_LT(w.Bytes().size(), 40u);
    const std::string path = SklWriter().Raw(w.Bytes().substr(0, 6)).Save("short.skl");
    CSklParse skl(path.c_str(), nullptr, "k63rtf");
    CStringList* lines = nullptr;
    EXPECT_EQ(ArchiveCause([&] { skl.GetParagraph(3, &lines); }), CArchiveException::endOfFile);
}

TEST_F(Skeleton, EmptyStreamHasNoHeaderAndNoParagraphs)
{
    // The signature was copied from the stream's empty buffer (a null
    // pointer): the sanitizer build stops there.
    const std::string path = SklWriter().Save("empty.skl");
    CSklParse skl(path.c_str(), nullptr, "k63rtf");
    CStringList* lines = nullptr;
    // The constructor accepts the empty stream; the first paragraph number is what runs into the
    // end.
    EXPECT_EQ(ArchiveCause([&] { skl.GetParagraph(1, &lines); }), CArchiveException::endOfFile);
}

// Paragraph 1 is followed by one list with one line: the value 5, the text and the closing value
// 9. Were these skipped, the two words of 1 would be read as the paragraph number 65537. The last
// word 0 says that paragraph 2 has no lists.
TEST_F(Skeleton, HtmlLinesReadOnlyForHtmlSkeletons)
{
    SklWriter w;
    w.Header("k63htm", 1.02).Para(1, {"a"}).Word(1).Word(1).Dword(5).String("<br>").Dword(9).Para(2, {"b"});
    w.Word(0);
    const std::string path = w.Save("h.skl");
    // Must come before GetParagraph, since ReadPara looks at the flag for each paragraph.
    g_bHTMLSkl = 1;
    CSklParse skl(path.c_str(), nullptr, "k63htm");
    CStringList* lines = nullptr;
    ASSERT_EQ(skl.GetParagraph(1, &lines), 0);
    ASSERT_EQ(skl.GetParagraph(2, &lines), 0);
    EXPECT_EQ(First(lines), "b ");
}

// Each case is a valid header and paragraph number followed by a count or length that the
// remaining bytes cannot fill. The constructor succeeds in all of them, and the exception comes
// from reading the paragraph.
TEST_F(Skeleton, HostileLengthsRejectedWithoutHugeAllocation)
{
    // The final Dword is the paragraph number, so each case goes on at the first string list.
    const std::string head = SklWriter().Header("k63rtf", 1.0).Dword(1).Bytes();
    const struct {
        const char* name;
        std::string rest;
    } cases[] = {
        {"string list count", SklWriter().Word(0xFFFF).Dword(0xFFFFFFF0).Bytes()},
        {"string length", SklWriter().Word(1).Raw("\xff").Word(0xFFFF).Dword(0x7FFFFFFF).Bytes()},
        {"wide string length", SklWriter().Word(1).Raw("\xff").Word(0xFFFE).Raw("\xff").Word(0xFFFF).Dword(0x40000000).Bytes()},
        {"entry count", SklWriter().List({"a"}).List({}).Word(0xFFFF).Dword(0x10000000).Bytes()},
        {"cut short", SklWriter().List({"a"}).Bytes().substr(0, 3)},
    };
    for (const auto& c : cases) {
        const std::string path = SklWriter().Raw(head + c.rest).Save("hostile.skl");
        CSklParse skl(path.c_str(), nullptr, "k63rtf");
        CStringList* lines = nullptr;
        EXPECT_EQ(ArchiveCause([&] { skl.GetParagraph(1, &lines); }), CArchiveException::endOfFile) << c.name;
    }
}

// The byte FF and the word FFFE announce UTF-16, then a length of 2 counts units, not bytes. The
// size 5 is given explicitly because the literal contains zero bytes that would otherwise end it.
TEST_F(Skeleton, WideStringsConverted)
{
    SklWriter w;
    w.Header("k63rtf", 1.0).Dword(1).Word(1).Raw("\xff").Word(0xFFFE).Raw(std::string("\x02h\0i\0", 5));
    w.List({}).Array({}).Array({}).Array({}).Array({}).Array({});
    const std::string path = w.Save("w.skl");
    CSklParse skl(path.c_str(), nullptr, "k63rtf");
    CStringList* lines = nullptr;
    ASSERT_EQ(skl.GetParagraph(1, &lines), 0);
    EXPECT_EQ(First(lines), "hi ");
}

// Damages a valid skeleton of four paragraphs and reads it like a merge would. Archive, file and
// merge exceptions are accepted; anything else fails the test.
TEST_F(Skeleton, FuzzedSkeletonsNeverCrash)
{
    SklWriter w;
    w.Header("k63rtf", 1.0);
    for (DWORD n = 1; n <= 4; ++n)
        w.Para(n, {"l", "m"}, {{"g"}, {"-"}}, {{"e"}, {"f"}});
    const std::string seed = w.Bytes();
    // A fixed seed repeats the same 800 files on each run.
    std::mt19937 rng(2026);
    const std::string path = TestPath("fuzz.skl");
    for (int round = 0; round < 800; ++round) {
        std::string bytes = seed;
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < edits; ++k) {
            const size_t at = rng() % bytes.size();
            // Overwrites a byte, removes up to 8 or inserts up to 4 bytes of FF. Removal and
            // insertion shift all later fields, and FF is the escape for longer lengths.
            switch (rng() % 3) {
            case 0: bytes[at] = static_cast<char>(rng()); break;
            case 1: bytes.erase(at, 1 + rng() % 8); break;
            default: bytes.insert(at, 1 + rng() % 4, static_cast<char>(0xFF)); break;
            }
            // The next edit takes a remainder by the size, which must not be zero.
            if (bytes.empty())
                bytes = "x";
        }
        WriteBytes(path, bytes);
        g_bHTMLSkl = static_cast<int>(rng() % 2);
        try {
            CSklParse skl(path.c_str(), nullptr, "k63rtf");
            CStringList* list = nullptr;
            // The seed ends at paragraph 4, so asking for the fifth reaches the end of the data
            // even where the edits did little.
            for (int n = 1; n <= 5; ++n) {
                skl.GetParagraph(n, &list);
                // Numbers up to 3 against the seed's two generics also bring in the range error.
                skl.GetGeneric(1 + static_cast<int>(rng() % 3), &list);
                skl.GetGenericEnd(&list);
            }
        } catch (CException* e) {
            e->Delete();
        } catch (const SSException&) {
        }
    }
}

// A container whose first entry has the given name and content.
void WriteEntry(const std::string& path, const char* entry, const std::string& content)
{
    CZFile out(entry, static_cast<const char*>(NULL));
    // A fatal assertion returns from the function it is in, which is why this helper returns void.
    ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    out.Write(content.data(), static_cast<UINT>(content.size()));
    out.Close();
}

// Returns a marker when the entry cannot be opened, so a missing entry does not look like an empty
// one.
std::string ReadEntry(const std::string& path, const char* entry)
{
    CZFile in(entry, "m");
    if (!in.Open(path.c_str(), CFile::modeRead))
        return "<none>";
    std::string out;
    char buf[256];
    for (UINT n; (n = in.Read(buf, sizeof buf)) > 0;)
        out.append(buf, n);
    return out;
}

// The document's own entry wins over the hint. Starting extracted at -1 shows that the function
// sets it to 0.
TEST(FindSkl, DocumentWithSkeletonEntry)
{
    const std::string doc = TestPath("withskl.duv");
    WriteEntry(doc, "skl", "SKEL");
    int extracted = -1;
    EXPECT_EQ(std::string(FindSKLFile(doc.c_str(), "x.skl", extracted)), doc);
    EXPECT_EQ(extracted, 0);
}

// The content comes back as a file of its own, which the test has to remove itself.
TEST(FindSkl, PlainSkeletonEntryExtractedToTemporaryFile)
{
    const std::string doc = TestPath("withsklu.duv");
    WriteEntry(doc, "sklu", "PLAIN SKELETON");
    int extracted = 0;
    const std::string found(FindSKLFile(doc.c_str(), "", extracted));
    EXPECT_EQ(extracted, 1);
    ASSERT_NE(found, "");
    EXPECT_EQ(ReadBytes(found), "PLAIN SKELETON");
    unlink(found.c_str());
}

// Files are added from the lowest priority to the highest, so each new one must win over those
// already there.
TEST(FindSkl, CandidatesBesideTheDocument)
{
    const std::string dir = TestPath("proj");
    mkdir(dir.c_str(), 0700);
    mkdir((dir + "/docs").c_str(), 0700);
    const std::string doc = dir + "/docs/report.duv";
    // The document exists but holds no entries, so both container checks fail and the search
    // beside it begins.
    WriteBytes(doc, "not a container");
    int extracted = 0;
    // Nothing there yet.
    EXPECT_EQ(std::string(FindSKLFile(doc.c_str(), "", extracted)), "");
    // The hint's own path comes last.
    const std::string elsewhere = TestPath("elsewhere.skl");
    WriteBytes(elsewhere, "s");
    EXPECT_EQ(std::string(FindSKLFile(doc.c_str(), elsewhere.c_str(), extracted)), elsewhere);
    // The hint's name in the parent folder comes before it ...
    WriteBytes(dir + "/elsewhere.skl", "s");
    // The parent folder is written as "..", and the path is returned that way, not shortened.
    EXPECT_EQ(std::string(FindSKLFile(doc.c_str(), elsewhere.c_str(), extracted)), dir + "/docs/../elsewhere.skl");
    // ... and the document's folder first.
    WriteBytes(dir + "/docs/elsewhere.skl", "s");
    EXPECT_EQ(std::string(FindSKLFile(doc.c_str(), elsewhere.c_str(), extracted)), dir + "/docs/elsewhere.skl");
    // Without a hint: the document's name with the extension skl.
    WriteBytes(dir + "/docs/report.skl", "s");
    // The other skeletons are still there, but with an empty hint their name is never tried.
    EXPECT_EQ(std::string(FindSKLFile(doc.c_str(), "", extracted)), dir + "/docs/report.skl");
    EXPECT_EQ(extracted, 0);
}

// The three sources are a plain file, a container with "skl" and a container with "sklu". The
// first target becomes the last source, which shows that a stored skeleton is copied as content
// and not wrapped a second time.
TEST(SavePrepended, CopiesSkeletonIntoItsEntry)
{
    const std::string plain = TestPath("plain.skl");
    WriteBytes(plain, "PLAIN");
    const std::string target1 = TestPath("t1.duv");
    EXPECT_TRUE(SavePrependedSKLDoc(target1.c_str(), plain.c_str()));
    EXPECT_EQ(ReadEntry(target1, "sklu"), "PLAIN");

    const std::string packed = TestPath("packed.skl");
    WriteEntry(packed, "skl", "PACKED");
    const std::string target2 = TestPath("t2.duv");
    EXPECT_TRUE(SavePrependedSKLDoc(target2.c_str(), packed.c_str()));
    EXPECT_EQ(ReadEntry(target2, "skl"), "PACKED");

    const std::string target3 = TestPath("t3.duv");
    EXPECT_TRUE(SavePrependedSKLDoc(target3.c_str(), target1.c_str()));
    EXPECT_EQ(ReadEntry(target3, "sklu"), "PLAIN");
}

// The missing source is noticed before the target is created, so the call reports failure and no
// empty document remains.
TEST(SavePrepended, ReportsWhenNothingWasCopied)
{
    const std::string target = TestPath("none.duv");
    EXPECT_FALSE(SavePrependedSKLDoc(target.c_str(), TestPath("missing.skl").c_str()));
    EXPECT_NE(access(target.c_str(), F_OK), 0);
}

} // namespace
