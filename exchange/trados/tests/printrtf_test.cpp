// Segment text with the escapes of the Trados exchange text.
#include <gtest/gtest.h>

#include "exchange/printrtf.h"

namespace {

// The opening of the style put around internal text; a single closing brace ends it.
const std::string kIn = "{\\cs6\\f1\\cf6\\lang1024 ";

TEST(PrintRTF, EscapesByDataTypeAndCodePage)
{
    // With styles on, escapes that count as internal are wrapped in the style, and ordinary text
    // closes it again. In code page 932 the Japanese letter becomes 0x83 0x5C; the second byte
    // equals a backslash but must not be doubled, since it is half of a character.
    const struct {
        TradosKind kind;
        int stylesOn;
        const char16_t* text;
        UINT cp;
        std::string expected;
    } cases[] = {
        {TradosKind::RTF, 0, u"a{b}", 1252, "a\\{b\\}"},
        {TradosKind::RTF, 0, u"C:\\x", 1252, "C:\\\\x"},
        {TradosKind::XML, 1, u"a<b & c", 1252, "a" + kIn + "&lt;}b " + kIn + "&amp;} c"},
        {TradosKind::HTML, 1, u"a\u2028b\nc", 1252, "a" + kIn + "\\line }bc"},
        {TradosKind::HTML, 1, u"<\t", 1252, "<\\tab "},
        {TradosKind::MIF, 1, u"<>\u00a0\t\u007f", 1252, kIn + "<:lt><:gt><:hs><:t><:r1>"},
        {TradosKind::RTF, 0, u"\u2022\u00a0\u201c\u201d\u2018\u2019", 1252,
         "\\bullet \\~\\ldblquote \\rdblquote \\lquote \\rquote "},
        {TradosKind::RTF, 0, u"\u00e9", 1252, "\xe9"},
        {TradosKind::RTF, 0, u"\u30bd", 932, "\x83\x5c"},
        {TradosKind::RTF, 0, u"\u00a0\u00e9", 65001, "\\~\xc3\xa9"},
        {TradosKind::RTF, 0, u"", 1252, ""},
    };
    for (const auto& c : cases) {
        CT4WinStyles styles;
        styles.m_bStylesOn = c.stylesOn;
        CString out;
        PrintRTF(styles, c.kind, nullptr, c.text, c.cp, &out);
        EXPECT_EQ(std::string(out), c.expected) << std::string(CString(c.text));
    }
}

TEST(PrintRTF, FileGetsTheSameText)
{
    CT4WinStyles styles;
    styles.m_bStylesOn = 1;
    // Pretends that earlier output left the style open, which explains the brace before the first
    // letter.
    styles.m_bInternalOpen = 1;
    char buffer[64] = {0};
    FILE* file = fmemopen(buffer, sizeof buffer, "w");
    PrintRTF(styles, TradosKind::HTML, file, u"a{", 1252, nullptr);
    // The stream is buffered, so the buffer may be compared only after the close has flushed it.
    std::fclose(file);
    // A style still open from the tags before is closed first.
    EXPECT_STREQ(buffer, "}a\\{");
}

} // namespace
