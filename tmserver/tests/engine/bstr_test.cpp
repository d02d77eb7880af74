// Strings across the interface.
#include <gtest/gtest.h>

#include "object/tmbstr.h"

namespace {

TEST(InterfaceStrings, LanguageCodesFitTenBytesWithTheirEnd)
{
    // Nine characters and the terminating zero fill the ten bytes. A code of ten is not shortened,
    // which could name another language, but gives the empty code.
    struct Case {
        const char16_t* code;
        const char* converted;
    };
    const Case cases[] = {
        {u"EN-US", "EN-US"},
        {u"123456789", "123456789"},
        {u"1234567890", ""}, // does not fit: the empty code
        {u"zh-Hant-TW", ""},
        {u"", ""},
    };
    for (const Case& c : cases) {
        BSTR code = SysAllocString(c.code);
        EXPECT_STREQ(TMLangCodeFromBSTR(&code), c.converted);
        SysFreeString(code);
    }
    // A pointer to a NULL string and a NULL pointer both read as empty text.
    BSTR none = NULL;
    EXPECT_STREQ(TMLangCodeFromBSTR(&none), "");
    EXPECT_STREQ(TMAnsiFromBSTR(NULL), "");
}

TEST(InterfaceStrings, TextsTravelInTheAnsiCodePage)
{
    BSTR name = SysAllocString(u"Gr\u00FC\u00DFe.mdb");
    const CString text = TMAnsiFromBSTR(&name);
    // The source string is freed before the text is used, so the conversion must have made its own
    // copy.
    SysFreeString(name);
    BSTR back = TMBSTRFromAnsi(text);
    EXPECT_EQ(std::u16string(back, SysStringLen(back)), u"Gr\u00FC\u00DFe.mdb");
    SysFreeString(back);
}

} // namespace
