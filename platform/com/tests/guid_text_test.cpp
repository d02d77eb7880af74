/*
 * Checks that GUIDs are written as braced upper-case text and read back in either case, and that
 * malformed text is refused. The tests share one constant, so what the first expects to be written
 * is what the second reads.
 */
#include <gtest/gtest.h>

#include "com/objbase.h"
#include "com_test_support.h"

namespace {

// All sixteen bytes differ, so a swapped field or byte would show in the text.
constexpr GUID kGuid = {0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

TEST(GuidText, WritesTheBracedUpperCaseForm)
{
    OLECHAR text[39];
    EXPECT_EQ(StringFromGUID2(kGuid, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    // The text has 38 characters, which leaves no room for the terminator, so the result is 0 and
    // not a shortened text.
    EXPECT_EQ(StringFromGUID2(kGuid, text, 38), 0);

    LPOLESTR allocated = NULL;
    ASSERT_EQ(StringFromCLSID(kGuid, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    // StringFromCLSID allocates the text with the COM allocator, and the caller frees it.
    CoTaskMemFree(allocated);
}

TEST(GuidText, ReadsBackWhatItWroteInEitherCase)
{
    CLSID clsid;
    ASSERT_EQ(CLSIDFromString(u"{0123abcd-4567-89ef-fedc-ba9876543210}", &clsid), S_OK);
    EXPECT_EQ(clsid, kGuid);
    ASSERT_EQ(IIDFromString(comtest::GuidText(kGuid).c_str(), &clsid), S_OK);
    EXPECT_EQ(clsid, kGuid);
    // NULL succeeds and gives GUID_NULL, unlike the empty string, which the next test expects to
    // be refused.
    ASSERT_EQ(CLSIDFromString(NULL, &clsid), S_OK);
    EXPECT_EQ(clsid, GUID_NULL);
}

TEST(GuidText, RejectsMalformedText)
{
    const char16_t* const malformed[] = {
        u"",
        u"0123ABCD-4567-89EF-FEDC-BA9876543210",   // no braces
        u"{0123ABCD-4567-89EF-FEDC-BA987654321}",  // one digit short
        u"{0123ABCD-4567-89EF-FEDC-BA98765432100}", // one digit more
        u"{0123ABCD+4567-89EF-FEDC-BA9876543210}", // wrong separator
        u"{0123ABCG-4567-89EF-FEDC-BA9876543210}", // not hexadecimal
        u"Not.Registered.ProgID",                  // neither a GUID nor a known ProgID
    };
    for (size_t i = 0; i < std::size(malformed); ++i) {
        CLSID clsid;
        EXPECT_EQ(CLSIDFromString(malformed[i], &clsid), CO_E_CLASSSTRING) << "case " << i;
    }
}

} // namespace
