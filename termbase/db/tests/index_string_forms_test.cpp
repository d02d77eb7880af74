// Index strings and quote stripping worked on the units of a text that is
// its own byte form must come out as the byte-wise steps make them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string>

#include "../src/tb_index_string.h"
#include <unicode/ustring.h>

#include "termbase/tblanguages.h"
#include "termbase/tbtext.h"
#include "win/codepage.h"

namespace {

CUString Units(const std::u16string& units)
{
    return CUString(reinterpret_cast<const WCHAR*>(units.data()), static_cast<int>(units.size()));
}

std::string Hex(const CUString& text)
{
    std::string out;
    const WCHAR* p = text;
    for (int i = 0; i < text.GetLength(); ++i) {
        char unit[8];
        std::snprintf(unit, sizeof unit, "%s%04X", i > 0 ? " " : "", static_cast<unsigned>(p[i]));
        out += unit;
    }
    return out;
}

const long kLanguages[]
    = {0, 1033, 1031, 1036, 1055, 1032, 1049, 1041, 1045, 1025, 1037, 1054, 2052, 1042, 1066, 1081, 1068, 1063};

// Letters, the punctuation the rules look at, characters some code pages
// lack, double-byte characters and a surrogate pair.
const char16_t kAlphabet[]
    = {u'a', u'Z', u'I', u'i', u' ', u' ', u'-', u'.', u'\'', u'"', u'|', u'<', u'>', u'&', u'\\', u't', u'n', u'_',
        u'!', u'?', 0x09, 0x0A, 0x0D, 0xA0, 0xC4, 0xDF, 0xE9, 0xFD, 0xD7, 0xAD, 0xFF, 0x80, 0x91, 0x9F, 0x2018, 0x201D,
        0x0130, 0x0131, 0x0416, 0x03A3, 0x65E5, 0x30C6, 0xD83D, 0xDE00, 0x05D0, 0x0627, 0x0E01, 0x0139, 0x0152, 0xC2};

// The lower case as ICU gives it for the language's two-letter code.
CUString IcuLower(const CUString& text, long lcid)
{
    std::string locale;
    const CString code = GetISOCodeFromLCID(lcid);
    for (int i = 0; i < code.GetLength() && i < 2; ++i)
        locale += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    std::u16string lower(static_cast<size_t>(text.GetLength()) * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strToLower(reinterpret_cast<UChar*>(lower.data()), static_cast<int32_t>(lower.size()),
        reinterpret_cast<const UChar*>(static_cast<const WCHAR*>(text)), text.GetLength(), locale.c_str(), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    lower.resize(static_cast<size_t>(n));
    return Units(lower);
}

CUString ByteWiseIndex(CUString text, long lcid)
{
    text = tbtext_detail::EscapeThroughCodePage(text, lcid == 0 ? CP_UTF8 : TextCodePageForLCID(lcid));
    text = IcuLower(tbtext_detail::ThroughCodePage(text, TextCodePageForLCID(lcid)), lcid);
    tbtext_detail::TrimThroughCodePage(text, TextCodePageForLCID(lcid), FALSE);
    return text.Left(250);
}

} // namespace

TEST(IndexStringForms, UnitsAndBytesGiveTheSameTexts)
{
    std::mt19937 random(20261215);
    int ownByteForms = 0;
    for (int round = 0; round < 3000; ++round) {
        std::u16string units;
        const int length = static_cast<int>(random() % 14);
        // Every third text only from the first 30 characters: ASCII mostly,
        // where the units are used.
        const size_t range = round % 3 == 0 ? 30 : sizeof kAlphabet / sizeof kAlphabet[0];
        for (int i = 0; i < length; ++i)
            units += kAlphabet[random() % range];
        const CUString text = Units(units);
        for (long lcid : kLanguages) {
            const UINT codePage = TextCodePageForLCID(lcid);
            const UINT escapePage = lcid == 0 ? CP_UTF8 : codePage;
            SCOPED_TRACE(Hex(text) + " in " + std::to_string(lcid));
            if (tbtext_detail::IsOwnByteForm(text, codePage)) {
                ++ownByteForms;
                EXPECT_TRUE(tbtext_detail::ThroughCodePage(text, codePage) == text);
            }
            EXPECT_EQ(
                Hex(StripQuoteChars(text, lcid)), Hex(tbtext_detail::DropThroughCodePage(text, codePage, "\"'|")));
            EXPECT_EQ(Hex(StripControlChars(text, lcid)),
                Hex(tbtext_detail::DropThroughCodePage(text, codePage, "\"\r\t\n")));
            EXPECT_EQ(
                Hex(EscapeEntities(text, TRUE, lcid)), Hex(tbtext_detail::EscapeThroughCodePage(text, escapePage)));
            for (BOOL escapes : {FALSE, TRUE}) {
                CUString units = text, bytes = text;
                TrimPunctuation(units, lcid, escapes);
                tbtext_detail::TrimThroughCodePage(bytes, codePage, escapes);
                EXPECT_EQ(Hex(units), Hex(bytes));
            }
            CUString lower = text;
            LowerCaseForLCID(lower, lcid);
            EXPECT_EQ(Hex(lower), Hex(IcuLower(tbtext_detail::ThroughCodePage(text, codePage), lcid)));
            CUString index = text;
            MakeIndexString(index, lcid);
            EXPECT_EQ(Hex(index), Hex(ByteWiseIndex(text, lcid)));
        }
    }
    // The shortcut was taken often enough to be tested.
    EXPECT_GT(ownByteForms, 10000);
}

TEST(IndexStringForms, KnownIndexStringsStay)
{
    // Index strings of quote-stripped texts as the byte-wise steps alone
    // made them, in UTF-16 units.
    struct Case {
        const char16_t* text;
        long lcid;
        const char* index;
    } cases[] = {
        {u"  \"Quoted\" 'Term' | Pipe ", 1033,
            "0071 0075 006F 0074 0065 0064 0020 0074 0065 0072 006D 0020 0070 0069 0070 0065"}, // quotes go, blanks close up
        {u"\u00c4PFEL \u00d6L \u00dcBER STRA\u00dfE", 1031,
            "00E4 0070 0066 0065 006C 0020 00F6 006C 0020 00FC 0062 0065 0072 0020 0073 0074 0072 0061 00DF 0065"}, // Latin-1 letters in 1252
        {u"\u00c0 la carte, s'il vous pla\u00eet!", 1036,
            "00E0 0020 006C 0061 0020 0063 0061 0072 0074 0065 0020 0073 0069 006C 0020 0076 006F 0075 0073 0020 0070 "
            "006C 0061 00EE 0074"},
        {u"A\u00a0B & C", 1033,
            "0061 006E 0062 0073 0070 0062 0020 0061 006D 0070 0020 0063"}, // entities are letters of the index
        {u"\u2018Quoted\u2019 \u201cDouble\u201d", 1033,
            "0071 0075 006F 0074 0065 0064 0020 0064 006F 0075 0062 006C 0065"}, // curly quotes are 0x91-0x94 in 1252
        {u"\u00c9T\u00c9", 1032, "0074"}, // 1253 lacks U+00C9: its default character goes
        {u"\u041c\u043e\u0441\u043a\u0432\u0430-City", 1049, "043C 043E 0441 043A 0432 0430 0063 0069 0074 0079"},
        {u"KIRMIZI \u0130stanbul", 1055,
            "006B 0131 0072 006D 0131 007A 0131 0020 0069 0073 0074 0061 006E 0062 0075 006C"}, // Turkish case rules in 1254
        {u"a\u0091b \u00d7 \u00b5", 1033, "0061 0062 0020 00D7 0020 00B5"}, // 1252 lacks U+0091
        {u"Gr\u00fc\u00dfe", 0, "0067 0072 00FC 00DF 0065"}, // language 0
    };
    for (const Case& c : cases) {
        CUString index = StripQuoteChars(Units(c.text), c.lcid);
        MakeIndexString(index, c.lcid);
        EXPECT_EQ(Hex(index), c.index) << c.lcid;
    }
}

TEST(IndexStringForms, BytesReadAsTheCodePageReadsThem)
{
    // Bytes that are their own units are widened without the converter;
    // every other text goes through it. Both give what it gives.
    const UINT codePages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 874, 932, 936, 949, 950, CP_UTF8};
    const char kBytes[] = {'a', 'Z', ' ', '<', '&', '\\', '\t', '\n', '~', '\x7F', '\x80', '\x81', '\x91', '\xA0',
        '\xC2', '\xC4', '\xE9', '\xFD', '\xFF', '\x8E', '\x5C', '\0'};
    std::mt19937 random(1215);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const size_t range = round % 2 == 0 ? 10 : sizeof kBytes;
        for (int i = static_cast<int>(random() % 12); i > 0; --i)
            bytes += kBytes[random() % range];
        const CString text(bytes.data(), static_cast<int>(bytes.size()));
        for (UINT codePage : codePages) {
            std::u16string expected(bytes.size() * 2 + 1, u'\0');
            const int n = bytes.empty() ? 0
                                        : MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                            expected.data(), static_cast<int>(expected.size()));
            expected.resize(static_cast<size_t>(n > 0 ? n : 0));
            CUString out;
            EXPECT_EQ(MbcsToUnicode(codePage, text, out), static_cast<int>(expected.size()));
            EXPECT_EQ(Hex(out), Hex(Units(expected))) << codePage << " round " << round;
        }
    }
}
