// The multi-language component: its code-page list and its conversions,
// with the shift state of stateful encodings carried in the mode word.
#include "win/codepage.h"
#include "win/mlang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test on this fixture gets its own component. The ASSERT in SetUp keeps the body from
// running when none could be made, so the helpers can use m_mlang unchecked.
class MultiLanguage : public testing::Test {
protected:
    void SetUp() override
    {
        m_mlang = CreateMultiLanguage();
        ASSERT_NE(m_mlang, nullptr);
    }

    // Whole conversions with the caller's mode word.
    std::string FromUnicode(UINT codePage, std::u16string_view text, DWORD flags = 0,
                            const WCHAR* fallback = nullptr)
    {
        DWORD mode = 0;
        UINT srcSize = static_cast<UINT>(text.size());
        UINT size = 0;
        EXPECT_EQ(m_mlang->ConvertStringFromUnicodeEx(&mode, codePage, text.data(), &srcSize,
                                                      nullptr, &size, flags, fallback),
                  S_OK);
        std::string bytes(size, '\0');
        // The size parameter is in and out, so it is set anew before the second call.
        srcSize = static_cast<UINT>(text.size());
        EXPECT_EQ(m_mlang->ConvertStringFromUnicodeEx(&mode, codePage, text.data(), &srcSize,
                                                      bytes.data(), &size, flags, fallback),
                  S_OK);
        bytes.resize(size);
        return bytes;
    }

    // The mode word belongs to the caller, so that a text can be converted in pieces. The number
    // of bytes used is dropped here; a test that needs it calls the component itself.
    std::u16string ToUnicode(UINT codePage, std::string_view bytes, DWORD& mode)
    {
        UINT srcSize = static_cast<UINT>(bytes.size());
        std::u16string text(bytes.size() + 4, u'\0');
        UINT size = static_cast<UINT>(text.size());
        EXPECT_EQ(m_mlang->ConvertStringToUnicodeEx(&mode, codePage, bytes.data(), &srcSize,
                                                    text.data(), &size, 0, nullptr),
                  S_OK);
        text.resize(size);
        return text;
    }

    std::unique_ptr<CMultiLanguage> m_mlang;
};

TEST_F(MultiLanguage, ListsEveryCodePageInOrderWithItsCatalogueDescription)
{
    const std::vector<MIMECPINFO> pages = m_mlang->EnumCodePages(MIMECONTF_VALID);
    ASSERT_FALSE(pages.empty());
    std::vector<UINT> listed;
    for (const MIMECPINFO& info : pages) {
        EXPECT_TRUE(info.dwFlags & MIMECONTF_VALID);
        EXPECT_NE(info.wszDescription[0], 0) << info.uiCodePage;
        EXPECT_NE(info.wszWebCharset[0], 0) << info.uiCodePage;
        // back() needs a non-empty list, and the first page has no predecessor to compare with.
        // Strictly less also rules out duplicates.
        if (!listed.empty()) {
            EXPECT_LT(listed.back(), info.uiCodePage);
        }
        listed.push_back(info.uiCodePage);
    }
    for (UINT codePage : {1252u, 932u, 50220u, 50225u, 51932u, 52936u, 54936u, 65001u})
        EXPECT_NE(std::find(listed.begin(), listed.end(), codePage), listed.end()) << codePage;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), UINT{CP_SYMBOL}), listed.end());

    MIMECPINFO info;
    ASSERT_EQ(m_mlang->GetCodePageInfo(1252, &info), S_OK);
    EXPECT_EQ(std::u16string(info.wszDescription), u"Latin 1 - Windows");
    EXPECT_TRUE(info.dwFlags & MIMECONTF_VALID_NLS);
    ASSERT_EQ(m_mlang->GetCodePageInfo(50220, &info), S_OK);
    EXPECT_EQ(std::u16string(info.wszWebCharset), u"iso-2022-jp");
    EXPECT_EQ(info.bGDICharset, 128);
    EXPECT_EQ(info.uiFamilyCodePage, 932u);
    EXPECT_FALSE(info.dwFlags & MIMECONTF_VALID_NLS);
    EXPECT_EQ(m_mlang->GetCodePageInfo(12345, &info), E_FAIL);

    // The pages the system calls convert are exactly the ones marked VALID_NLS.
    for (const MIMECPINFO& page : pages)
        EXPECT_EQ(IsValidCodePage(page.uiCodePage) != FALSE,
                  (page.dwFlags & MIMECONTF_VALID_NLS) != 0)
            << page.uiCodePage;
}

TEST_F(MultiLanguage, EveryListedCodePageConverts)
{
    // Capitals and digits: the katakana EBCDIC page has no small letters.
    for (const MIMECPINFO& info : m_mlang->EnumCodePages(0)) {
        // A new mode word for each page keeps the shift state of one encoding from reaching the
        // next.
        DWORD mode = 0;
        EXPECT_EQ(ToUnicode(info.uiCodePage, FromUnicode(info.uiCodePage, u"A1"), mode), u"A1")
            << info.uiCodePage;
    }
}

TEST_F(MultiLanguage, Iso2022JpKeepsItsShiftStateInTheModeWord)
{
    // ESC $ B enters JIS X 0208, two bytes per kanji follow, and ESC ( B returns to ASCII before
    // abc.
    const std::string bytes = FromUnicode(50220, u"\u65E5\u672C\u8A9Eabc");
    EXPECT_EQ(bytes, "\x1B$BF|K\\8l\x1B(Babc");

    // Cut after the first kanji: the second call starts inside JIS X 0208.
    DWORD mode = 0;
    const std::u16string first = ToUnicode(50220, bytes.substr(0, 5), mode);
    EXPECT_EQ(first, u"\u65E5");
    // Not 0 while the double-byte set is in force; the ESC ( B in the second piece brings it back
    // to 0.
    EXPECT_NE(mode, 0u);
    EXPECT_EQ(ToUnicode(50220, bytes.substr(5), mode), u"\u672C\u8A9Eabc");
    EXPECT_EQ(mode, 0u);

    // Without the mode word the rest reads as ASCII.
    DWORD fresh = 0;
    EXPECT_EQ(ToUnicode(50220, bytes.substr(5), fresh).substr(0, 2), u"K\\");
}

TEST_F(MultiLanguage, CharacterCutByTheEndIsLeftForTheNextCall)
{
    const std::string bytes = "\x1B$BF|K\\";
    DWORD mode = 0;
    UINT srcSize = 6; // ends inside the second kanji
    WCHAR text[8];
    UINT size = 8;
    ASSERT_EQ(m_mlang->ConvertStringToUnicodeEx(&mode, 50220, bytes.data(), &srcSize, text, &size,
                                                0, nullptr),
              S_OK);
    EXPECT_EQ(size, 1u);
    // The lone byte K is not used up: srcSize says 5, and the caller must pass the rest again from
    // there, with the same mode word.
    EXPECT_EQ(srcSize, 5u);
    EXPECT_EQ(ToUnicode(50220, bytes.substr(srcSize), mode), u"\u672C");
}

TEST_F(MultiLanguage, Iso2022KrAndHzCarryTheirShiftStateToo)
{
    const std::string kr = FromUnicode(50225, u"\uD55Ca");
    // The literal is split because "\x0Fa" would be read as one hexadecimal escape.
    EXPECT_EQ(kr, "\x1B$)C\x0E\x47\x51\x0F" "a");
    DWORD mode = 0;
    // Seven bytes are the 4-byte designation, shift-out 0x0E and one character; the next piece
    // starts with shift-in 0x0F.
    EXPECT_EQ(ToUnicode(50225, kr.substr(0, 7), mode), u"\uD55C");
    EXPECT_EQ(ToUnicode(50225, kr.substr(7), mode), u"a");

    const std::string hz = FromUnicode(52936, u"\u4E2D\u6587 ~");
    // The pairs ~{ and ~} enclose the double-byte part, and a plain tilde is doubled because it
    // starts the escapes.
    EXPECT_EQ(hz, "~{VPND~} ~~");
    mode = 0;
    EXPECT_EQ(ToUnicode(52936, hz.substr(0, 4), mode), u"\u4E2D");
    EXPECT_EQ(ToUnicode(52936, hz.substr(4), mode), u"\u6587 ~");
}

TEST_F(MultiLanguage, Gb18030TakesCharactersBeyondTheBasicPlane)
{
    // Four-byte codes beyond the basic plane count up from 90 30 81 30 for U+10000: 5 * 12600 + 2
    // * 1260 + 1 * 10 + 6 = 65536, which leads to U+20000.
    EXPECT_EQ(FromUnicode(54936, u"\U00020000"), "\x95\x32\x82\x36");
    DWORD mode = 0;
    EXPECT_EQ(ToUnicode(54936, "\x95\x32\x82\x36", mode), u"\U00020000");
}

TEST_F(MultiLanguage, FallbackForCharactersTheCodePageLacks)
{
    EXPECT_EQ(FromUnicode(1252, u"a\u0416", 0), "a?");
    EXPECT_EQ(FromUnicode(1252, u"a\u0416", MLCONVCHARF_USEDEFCHAR, u"#"), "a#");
    // The entity is written in decimal: 0x0416 = 1046.
    EXPECT_EQ(FromUnicode(1252, u"a\u0416", MLCONVCHARF_NCR_ENTITIZE), "a&#1046;");
    // In a stateful encoding the fallback is written in ASCII mode.
    EXPECT_EQ(FromUnicode(50220, u"\u65E5\u0E01", MLCONVCHARF_USEDEFCHAR, u"?"),
              "\x1B$BF|\x1B(B?");

    DWORD mode = 0;
    UINT srcSize = 3;
    WCHAR text[4];
    UINT size = 4;
    ASSERT_EQ(m_mlang->ConvertStringToUnicodeEx(&mode, 51932, "a\xFF" "b", &srcSize, text, &size,
                                                MLCONVCHARF_USEDEFCHAR, u"?"),
              S_OK);
    EXPECT_EQ(std::u16string(text, size), u"a?b");
}

TEST_F(MultiLanguage, MeasuresShortBuffersAndUnknownCodePages)
{
    DWORD mode = 0;
    // Here -1 means up to the terminator; the call replaces it by the count of bytes used.
    UINT srcSize = static_cast<UINT>(-1);
    UINT size = 0;
    ASSERT_EQ(m_mlang->ConvertStringToUnicodeEx(&mode, 51932, "\xC6\xFC\xCB\xDC", &srcSize,
                                                nullptr, &size, 0, nullptr),
              S_OK);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(srcSize, 4u); // the terminator is not converted

    WCHAR one[1];
    srcSize = 4;
    size = 1;
    // A full buffer is no error: S_OK comes back with one unit written and 2 bytes used, so the
    // caller can go on at byte 2.
    ASSERT_EQ(m_mlang->ConvertStringToUnicodeEx(&mode, 51932, "\xC6\xFC\xCB\xDC", &srcSize, one,
                                                &size, 0, nullptr),
              S_OK);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(srcSize, 2u);

    srcSize = 1;
    // S_FALSE counts as success for SUCCEEDED(), so an unknown code page has to be tested for by
    // value.
    EXPECT_EQ(m_mlang->ConvertStringToUnicodeEx(&mode, 12345, "a", &srcSize, one, &size, 0, nullptr),
              S_FALSE);
    EXPECT_EQ(m_mlang->ConvertStringToUnicodeEx(&mode, 1252, "a", &srcSize, one, nullptr, 0, nullptr),
              E_INVALIDARG);
}

// No fixture here, since its SetUp needs the component to be available.
TEST(MultiLanguageFactory, CanBeMadeUnavailable)
{
    // The switch outlasts the test, so it must be turned on again; the check in between is an
    // EXPECT, which lets the test go on to that line after a failure.
    SetMultiLanguageAvailable(false);
    EXPECT_EQ(CreateMultiLanguage(), nullptr);
    SetMultiLanguageAvailable(true);
    EXPECT_NE(CreateMultiLanguage(), nullptr);
}

} // namespace
