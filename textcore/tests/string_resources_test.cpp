// String resources through both string classes: constructors that take a
// resource id, LoadStringW/LoadStringA with long texts, and Format with an id.
#include "textcore/astring.h"
#include "textcore/ustring.h"

#include "afx/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registers one string table for the whole suite and reads it back by id through both string
// classes, by constructor, by load call and as a format. The last id is left out of the table on
// purpose, to show what a failed lookup leaves behind.
enum : UINT { kGreeting = 61001, kLong = 61002, kFormat = 61003, kMessage = 61004, kMissing = 61099 };

// 255 characters fill the first 256-unit try to within one unit; 600 need
// two more tries.
const std::string kLongText = std::string(255, 'a') + std::string(345, 'b');

class StringResources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The first text is UTF-8. Its literal is split before the e, which would otherwise be
        // read as another digit of the hex escape.
        static const ResourceString table[] = {
            {kGreeting, "Gr\xC3\xBC\xC3\x9F" "e"},
            {kLong, kLongText.c_str()},
            {kFormat, "%s has %d units"},
            {kMessage, "%1 then %2"},
        };
        AfxRegisterStringTable(AfxGetResourceHandle(), table, sizeof table / sizeof table[0]);
    }
};

TEST_F(StringResources, PointerValuesBelow0x10000AreIds)
{
    const CUString wide(reinterpret_cast<const WCHAR*>(MAKEINTRESOURCEW(kGreeting)));
    EXPECT_EQ(wide.Compare(u"Gr\u00FC\u00DFe"), 0);

    const CAString narrow(MAKEINTRESOURCEA(kLong));
    EXPECT_EQ(narrow.GetLength(), 600);

    const CUString missing(reinterpret_cast<const WCHAR*>(MAKEINTRESOURCEW(kMissing)));
    EXPECT_TRUE(missing.IsEmpty());
}

TEST_F(StringResources, LongTextsAreLoadedWhole)
{
    CUString s;
    EXPECT_TRUE(s.LoadStringW(kLong));
    ASSERT_EQ(s.GetLength(), 600);
    // Index 254 is the last a and 599 the last b, so both ends of the text are checked.
    EXPECT_EQ(s.GetAt(254), u'a');
    EXPECT_EQ(s.GetAt(599), u'b');

    // A failed load also clears the 600 units loaded before.
    EXPECT_FALSE(s.LoadStringW(kMissing));
    EXPECT_TRUE(s.IsEmpty());

    CAString a("old");
    EXPECT_FALSE(a.LoadStringA(kMissing));
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(StringResources, FormatsFromResources)
{
    CUString s;
    // The %s argument has the string's own unit type: wide here, narrow for CAString below.
    s.Format(kFormat, u"segment", 7);
    EXPECT_EQ(s.Compare(u"segment has 7 units"), 0);
    s.FormatMessageA(kMessage, u"one", u"two");
    EXPECT_EQ(s.Compare(u"one then two"), 0);

    CAString a;
    a.Format(kFormat, "unit", 2);
    EXPECT_STREQ(a, "unit has 2 units");
    a.FormatMessageA(kMessage, "x", "y");
    EXPECT_STREQ(a, "x then y");
}

} // namespace
