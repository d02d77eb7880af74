// The segment item and the segment data record: equality, copies, the owned
// tokenizer and the archive forms.
#include "archive_bytes.h"

#include "textcore/segdata.h"
#include "textcore/segment.h"
#include "textcore/delimsets.h"
#include "textcore/segtok.h"
#include "empty_tok.h"
#include "textcore/segutf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A stream over no text: all that a record needs to own one.
CSegment MakeSegment(LONG para, DWORD flags, LONG tag, LONG segNum, const char16_t* text)
{
    CSegment seg;
    seg.m_nPara = para;
    seg.m_dwFlags = flags;
    seg.m_nTagId = tag;
    seg.m_nSegNum = segNum;
    seg.m_strText = text;
    return seg;
}

// Each case after the first changes a single field of the base, so a failure names the field that
// the comparison treats wrongly. The segment number is the one difference that must still give 1.
TEST(SegmentTest, EqualityComparesAllButTheSegmentNumber)
{
    const CSegment base = MakeSegment(3, SEG_TEXT | SEG_BOLD, 0, 5, u"Text");
    struct Case {
        const char* name;
        CSegment other;
        int expected;
    } cases[] = {
        {"identical", MakeSegment(3, SEG_TEXT | SEG_BOLD, 0, 5, u"Text"), 1},
        {"segment number", MakeSegment(3, SEG_TEXT | SEG_BOLD, 0, 9, u"Text"), 1},
        {"paragraph", MakeSegment(4, SEG_TEXT | SEG_BOLD, 0, 5, u"Text"), 0},
        {"flags", MakeSegment(3, SEG_TEXT, 0, 5, u"Text"), 0},
        {"tag identifier", MakeSegment(3, SEG_TEXT | SEG_BOLD, 1, 5, u"Text"), 0},
        {"text", MakeSegment(3, SEG_TEXT | SEG_BOLD, 0, 5, u"Texts"), 0},
        {"text case", MakeSegment(3, SEG_TEXT | SEG_BOLD, 0, 5, u"text"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base == c.other, c.expected) << c.name;
}

// The four numbers take 16 bytes, low byte first. The text adds a three-byte UTF-16 mark, a length
// byte and two bytes per unit, so "<s>" makes 16 + 4 + 6 = 26 bytes and an empty text 20.
TEST(SegmentTest, ArchiveFormIsFourNumbersThenTheText)
{
    struct Case {
        const char* name;
        CSegment seg;
        Bytes textForm;
    } cases[] = {
        {"tag with SEG_MARK80 kept", MakeSegment(-2, SEG_MARK80 | SEG_SEGMENT, 0x10203, 7, u"<s>"),
         {0xFF, 0xFE, 0xFF, 3, '<', 0, 's', 0, '>', 0}},
        {"empty text", MakeSegment(1, SEG_TEXT, 0, 0, u""), {0xFF, 0xFE, 0xFF, 0}},
    };
    for (Case& c : cases) {
        Bytes expected;
        // The cast keeps the bit pattern of a negative paragraph: -2 becomes 0xFFFFFFFE and is
        // expected as FE FF FF FF.
        PutDword(expected, static_cast<DWORD>(c.seg.m_nPara));
        PutDword(expected, c.seg.m_dwFlags);
        PutDword(expected, static_cast<DWORD>(c.seg.m_nTagId));
        PutDword(expected, static_cast<DWORD>(c.seg.m_nSegNum));
        expected.insert(expected.end(), c.textForm.begin(), c.textForm.end());

        Bytes bytes = StoredBytes([&](CArchive& ar) { c.seg.Serialize(ar); });
        EXPECT_EQ(bytes, expected) << c.name;

        CSegment loaded;
        LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_TRUE(loaded == c.seg) << c.name;
        // Needs its own check, because the comparison above ignores the segment number.
        EXPECT_EQ(loaded.m_nSegNum, c.seg.m_nSegNum) << c.name;
    }
}

// Sets just the four archived fields. The positions and the tokenizer keep what the constructor
// gave them, and tests that need them set them afterwards.
CSegData MakeData(DWORD words, DWORD altWords, LONG flags, double score)
{
    CSegData data;
    data.m_dwWords = words;
    data.m_dwAltWords = altWords;
    data.m_nFlags = flags;
    data.m_dScore = score;
    return data;
}

// Makes a recognisable value to compare with. It points to no list item, so it must never be used
// to walk a list.
POSITION FakePosition(uintptr_t value)
{
    return reinterpret_cast<POSITION>(value);
}

// Three 32-bit fields and an 8-byte double make the 20 bytes. Positions and tokenizer are not part
// of the form.
TEST(SegDataTest, ArchiveFormIsTwentyBytesWithTheScoreBitForBit)
{
    CSegData data = MakeData(12, 13, SD_ACCEPTED | SD_LOCKED, 99.5);
    Bytes expected;
    PutDword(expected, 12);
    PutDword(expected, 13);
    PutDword(expected, static_cast<DWORD>(SD_ACCEPTED | SD_LOCKED));
    // 99.5 is 0x4058E00000000000 as an IEEE double, listed here from its lowest byte. Comparing
    // bytes catches a score that was rounded or converted on the way.
    for (BYTE b : {0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x58, 0x40}) // 99.5
        expected.push_back(b);

    Bytes bytes = StoredBytes([&](CArchive& ar) { data.Serialize(ar); });
    EXPECT_EQ(bytes, expected);

    // Loading fills the archived fields and leaves the caches alone.
    CSegData loaded;
    // The caches get values before loading, so a load that cleared or replaced them would be
    // noticed.
    loaded.m_posSource = FakePosition(0x1000);
    loaded.m_pTok = NewEmptyTok();
    CSegTok* cached = loaded.m_pTok;
    LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_dwWords, 12u);
    EXPECT_EQ(loaded.m_dwAltWords, 13u);
    EXPECT_EQ(loaded.m_nFlags, SD_ACCEPTED | SD_LOCKED);
    EXPECT_EQ(loaded.m_dScore, 99.5);
    EXPECT_EQ(loaded.m_posSource, FakePosition(0x1000));
    EXPECT_EQ(loaded.m_pTok, cached);
}

// A shared tokenizer would be deleted by both records.
TEST(SegDataTest, CopyNeverSharesTheCachedTokenizer)
{
    // Held by pointer so that the test itself decides when each record is destroyed.
    auto original = std::make_unique<CSegData>(MakeData(1, 2, SD_MATCHED, 75.0));
    original->m_posSource = FakePosition(0x10);
    original->m_posTrans = FakePosition(0x20);
    original->m_pTok = NewEmptyTok();
    CSegTok* tok = original->m_pTok;

    // The copy takes the positions along but starts without a tokenizer, while the original keeps
    // its own.
    auto copy = std::make_unique<CSegData>(*original);
    EXPECT_EQ(copy->m_pTok, nullptr);
    EXPECT_EQ(copy->m_posSource, FakePosition(0x10));
    EXPECT_EQ(copy->m_posTrans, FakePosition(0x20));
    EXPECT_EQ(copy->m_dScore, 75.0);
    EXPECT_EQ(original->m_pTok, tok);

    // Destroying both frees the tokenizer exactly once.
    copy.reset();
    original.reset();
}

// Assignment differs from copy construction: the target keeps its own positions as well as its
// tokenizer, and only words, flags and score come from the source.
TEST(SegDataTest, AssignmentCopiesOnlyTheArchivedFields)
{
    CSegData source = MakeData(4, 5, SD_EDITED, 50.0);
    source.m_posSource = FakePosition(0x10);
    source.m_pTok = NewEmptyTok();

    CSegData target;
    target.m_posSource = FakePosition(0x30);
    target.m_posTrans = FakePosition(0x40);
    target.m_pTok = NewEmptyTok();
    CSegTok* targetTok = target.m_pTok;

    target = source;
    EXPECT_EQ(target.m_dwWords, 4u);
    EXPECT_EQ(target.m_dwAltWords, 5u);
    EXPECT_EQ(target.m_nFlags, SD_EDITED);
    EXPECT_EQ(target.m_dScore, 50.0);
    EXPECT_EQ(target.m_posSource, FakePosition(0x30));
    EXPECT_EQ(target.m_posTrans, FakePosition(0x40));
    // The target still owns the tokenizer it had and the source still owns the other, so each is
    // freed once when the two go out of scope.
    EXPECT_EQ(target.m_pTok, targetTok);
}

TEST(SegDataTest, MovingCarriesTheCachesAlong)
{
    CSegData source = MakeData(4, 5, SD_EDITED, 50.0);
    source.m_posSource = FakePosition(0x10);
    source.m_pTok = NewEmptyTok();
    CSegTok* tok = source.m_pTok;

    // The move hands over ownership, so the source has to be left with null. Otherwise both
    // destructors would delete the same tokenizer.
    CSegData moved(std::move(source));
    EXPECT_EQ(moved.m_pTok, tok);
    EXPECT_EQ(moved.m_posSource, FakePosition(0x10));
    EXPECT_EQ(source.m_pTok, nullptr);
    EXPECT_EQ(source.m_posSource, nullptr);

    CSegData target;
    target.m_pTok = NewEmptyTok(); // replaced, and freed by the move
    target = std::move(moved);
    EXPECT_EQ(target.m_pTok, tok);
    EXPECT_EQ(target.m_dScore, 50.0);
    // The one tokenizer has now passed from source to moved to target, and only the last holder
    // may still point to it.
    EXPECT_EQ(moved.m_pTok, nullptr);
}

// The cases cover UTF-8 sequences of one, two and three bytes. The last string is 3 + 2 + 1 + 3 =
// 9 bytes long but only 6 UTF-16 units, so a mix-up of the two lengths shows.
TEST(SegmentUtf8Test, ConvertsBothWaysThroughTheOwnCodec)
{
    struct Case {
        const char* utf8;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC"},
    };
    for (const Case& c : cases) {
        CUString text;
        Utf8ToUString(CString(c.utf8), text);
        // Built from the reported length, not up to the terminator, so a wrong GetLength fails
        // here too.
        EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text), text.GetLength()), c.text) << c.utf8;
        EXPECT_EQ(text.IsEmpty(), c.text.empty()) << c.utf8;

        CString bytes;
        UStringToUtf8(CUString(c.text.c_str()), bytes);
        EXPECT_STREQ(static_cast<const char*>(bytes), c.utf8);
        EXPECT_EQ(bytes.GetLength(), static_cast<int>(std::strlen(c.utf8)));
    }

    CUString invalid;
    // The literal is split because "\x80B" would be read as one hexadecimal escape. The lone
    // continuation byte turns into a single "?" and the "B" after it is kept.
    Utf8ToUString(CString("A\x80" "B"), invalid);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(invalid)), u"A?B");
}

} // namespace
