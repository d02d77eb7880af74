// The framework's archive form of 8-bit strings, byte for byte.
#include "archive_fixture.h"

namespace {

struct StringForm {
    int length;
    Bytes prefix;
};

const StringForm kStringForms[] = {
    {0, {0x00}},
    {3, {0x03}},
    {254, {0xFE}},
    {255, {0xFF, 0xFF, 0x00}},
    {300, {0xFF, 0x2C, 0x01}},
    {65533, {0xFF, 0xFD, 0xFF}},
    // 0xFFFE would read as the UTF-16 marker: it takes the 32-bit form.
    {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
};

std::string TextOfLength(int length)
{
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

using ArchiveStringTest = ArchiveTest;

TEST_P(ArchiveStringTest, WritesLengthPrefixAndBytesAndReadsThemBack)
{
    for (const StringForm& form : kStringForms) {
        SCOPED_TRACE(form.length);
        const std::string text = TextOfLength(form.length);
        const CString original(text.c_str());

        const Bytes bytes = Store([&](CArchive& ar) { ar << original; });
        EXPECT_EQ(bytes, Concat(form.prefix, BytesOf(text)));

        CString loaded("previous content");
        Load(bytes, [&](CArchive& ar) { ar >> loaded; });
        EXPECT_EQ(loaded.GetLength(), form.length);
        EXPECT_EQ(std::string(loaded), text);
    }
}

TEST_P(ArchiveStringTest, StringsFollowEachOtherWithoutMarkers)
{
    const Bytes bytes = Store([](CArchive& ar) { ar << CString("ab") << CString() << CString("c"); });
    EXPECT_EQ(bytes, (Bytes{0x02, 'a', 'b', 0x00, 0x01, 'c'}));
}

TEST_P(ArchiveStringTest, ReadsMarkedUtf16TextThroughTheAnsiCodePage)
{
    // Marker 0xFFFE, then the length and UTF-16LE units: "a", U+00E9, "z".
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0x00, 0xE9, 0x00, 'z', 0x00};
    CString loaded;
    Load(bytes, [&](CArchive& ar) { ar >> loaded; });
    EXPECT_STREQ(loaded, "a\xC3\xA9z"); // the ANSI code page is UTF-8 here
}

TEST_P(ArchiveStringTest, EndOfDataRaisesEndOfFile)
{
    const Bytes cases[] = {
        {0x05, 'a', 'b'},                         // inside the text
        {0xFF, 0x2C},                             // inside the 16-bit length
        {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'}, // inside UTF-16 text
        {},                                       // before the prefix
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        CString loaded;
        EXPECT_EQ(ArchiveCause([&] { Load(bytes, [&](CArchive& ar) { ar >> loaded; }); }),
                  CArchiveException::endOfFile);
    }
}

TEST_P(ArchiveStringTest, SecondMarkerAndImpossibleLengthsAreRefused)
{
    // The 32-bit length 0xFFFFFFFF is a length, not the UTF-16 marker: read
    // as the marker, the bytes after it passed for a string of 0x65 units.
    Bytes allOnes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x65};
    allOnes.resize(allOnes.size() + 2 * 0x65, 'a');
    const Bytes cases[] = {
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF},
        allOnes,
    };
    for (const Bytes& bytes : cases) {
        CString loaded;
        EXPECT_EQ(ArchiveCause([&] { Load(bytes, [&](CArchive& ar) { ar >> loaded; }); }),
                  CArchiveException::generic);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ArchiveStringTest, testing::Values(FileKind::Direct, FileKind::OwnBuffer),
                         FileKindName);

} // namespace
