// CString's shared blocks: copies share, changes copy, locked buffers stay private.
#include <gtest/gtest.h>

#include "afx/afx.h"

namespace {

// The tests use this address to tell whether two strings share a block. EXPECT_EQ on two such
// pointers compares addresses, while EXPECT_STREQ compares the text.
const char* Chars(const CString& s) { return static_cast<LPCSTR>(s); }

TEST(CStringStorage, CopiesShareUntilOneChanges)
{
    CString original("segment");
    CString copy(original);
    CString assigned;
    assigned = original;
    EXPECT_EQ(Chars(copy), Chars(original));
    EXPECT_EQ(Chars(assigned), Chars(original));

    const struct {
        const char* what;
        void (*change)(CString&);
        const char* result;
    } changes[] = {
        {"SetAt", [](CString& s) { s.SetAt(0, 'S'); }, "Segment"},
        {"append", [](CString& s) { s += "s"; }, "segments"},
        {"MakeUpper", [](CString& s) { s.MakeUpper(); }, "SEGMENT"},
        {"Replace", [](CString& s) { s.Replace('e', 'E'); }, "sEgmEnt"},
        {"Delete", [](CString& s) { s.Delete(0, 3); }, "ment"},
        {"TrimRight", [](CString& s) { s.TrimRight('t'); }, "segmen"},
        {"GetBuffer", [](CString& s) { s.GetBuffer(0)[0] = 'x'; }, "xegment"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each change, so that every operation starts on a shared block. An
        // operation that wrote without copying first would alter original and copy as well.
        CString changed(original);
        c.change(changed);
        EXPECT_STREQ(changed, c.result);
        EXPECT_STREQ(original, "segment");
        EXPECT_STREQ(copy, "segment");
    }
}

TEST(CStringStorage, EmptyStringsShareOneBlock)
{
    CString a;
    CString b("");
    CString c("abc");
    // Emptying a string takes it back to the common empty block, so all three addresses below are
    // equal.
    c.Empty();
    EXPECT_EQ(Chars(a), Chars(b));
    EXPECT_EQ(Chars(a), Chars(c));
    EXPECT_EQ(Chars(a), Chars(AfxGetEmptyString()));
    EXPECT_EQ(a.GetAllocLength(), 0);
}

TEST(CStringStorage, LockedBufferIsNeverShared)
{
    CString locked("abc");
    // The lock ties the string to this block: p stays valid through the assignment and the Empty
    // below, until UnlockBuffer.
    LPSTR p = locked.LockBuffer();
    CString copy(locked);
    CString assigned;
    assigned = locked;
    EXPECT_NE(Chars(copy), p);
    EXPECT_NE(Chars(assigned), p);
    p[0] = 'x'; // writes through the locked buffer reach only the owner
    EXPECT_STREQ(locked, "xbc");
    EXPECT_STREQ(copy, "abc");

    // Assigning into a locked string copies into its own block.
    locked = CString("yz");
    EXPECT_EQ(Chars(locked), p);
    EXPECT_STREQ(locked, "yz");
    // A string that is not locked would move to the common empty block here.
    locked.Empty();
    EXPECT_EQ(Chars(locked), p);

    locked.UnlockBuffer();
    // After the unlock the string may take a new block, so p must not be used from here on.
    locked = "shared";
    CString shared(locked);
    // Copies share the block again once the lock is gone.
    EXPECT_EQ(Chars(shared), Chars(locked));
}

TEST(CStringStorage, BuffersGrowAndReleaseToTheirLength)
{
    CString s("ab");
    // Asks for room for 10 characters besides the terminator, which is enough for the six copied
    // in below.
    LPSTR p = s.GetBuffer(10);
    EXPECT_GE(s.GetAllocLength(), 10);
    EXPECT_STREQ(p, "ab"); // the old content stays
    strcpy(p, "abcdef");
    // Writing through p does not change the stored length. Without an argument ReleaseBuffer finds
    // it by looking for the terminator, here at 6.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 6);
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, "ab");
    s.FreeExtra();
    EXPECT_EQ(s.GetAllocLength(), 2);
    EXPECT_STREQ(s, "ab");

    // Sets the length to 4 at once and keeps "ab"; the caller has to fill the other two places,
    // and no ReleaseBuffer is needed after that.
    LPSTR q = s.GetBufferSetLength(4);
    q[2] = 'c';
    q[3] = 'd';
    EXPECT_STREQ(s, "abcd");
    // A release past the block is held to the block.
    s.ReleaseBuffer(1000);
    EXPECT_EQ(s.GetLength(), s.GetAllocLength());
}

TEST(CStringStorage, ConstructionAndAssignmentForms)
{
    EXPECT_STREQ(CString('x', 3), "xxx");
    EXPECT_TRUE(CString('x', 0).IsEmpty());
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    // The cast chooses the narrow constructor, as NULL alone would fit several. A null pointer
    // gives an empty string.
    EXPECT_STREQ(CString(static_cast<LPCSTR>(NULL)), "");
    EXPECT_STREQ(CString(u"a\u00e9"), "a\xC3\xA9"); // UTF-16 through the ANSI code page (UTF-8)
    EXPECT_EQ(CString("a\0b", 3).GetLength(), 3);

    CString s("abcdef");
    s = static_cast<LPCSTR>(s) + 2; // a part of itself
    EXPECT_STREQ(s, "cdef");
    s = 'z';
    EXPECT_STREQ(s, "z");
    s = u"wide";
    EXPECT_STREQ(s, "wide");

    CString t("ab");
    EXPECT_STREQ(t + "c", "abc");
    EXPECT_STREQ("c" + t, "cab");
    EXPECT_STREQ(t + 'x', "abx");
    EXPECT_STREQ('x' + t, "xab");
    EXPECT_STREQ(t + t, "abab");
    // Source and target are the same string, so the old text must still be readable when the block
    // has to grow.
    t += t;
    EXPECT_STREQ(t, "abab");
}

TEST(CStringStorage, ResourceIdsLoadTheStringTable)
{
    const std::string longText(600, 'L');
    const ResourceString table[] = {{61001, "Translation memory"}, {61002, longText.c_str()}};
    AfxRegisterStringTable(AfxGetResourceHandle(), table, 2);

    // The macro packs the id into a pointer value that is no address. The constructor has to
    // recognise this and load the string instead of reading from the pointer.
    EXPECT_STREQ(CString(MAKEINTRESOURCEA(61001)), "Translation memory");
    CString s;
    EXPECT_TRUE(s.LoadString(61002));
    EXPECT_EQ(std::string(s), longText); // longer than the first 256-byte try
    EXPECT_FALSE(s.LoadString(61999));
    // The string held the long text until now, so a failed load clears it and does not keep the
    // old content.
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringStorage, SysStringsRoundTrip)
{
    CString s("a\xC3\xA9");
    BSTR bstr = s.AllocSysString();
    ASSERT_NE(bstr, nullptr);
    // The length counts UTF-16 units: the three bytes of "a\xC3\xA9" are two characters and become
    // two units.
    EXPECT_EQ(SysStringLen(bstr), 2u);
    EXPECT_EQ(bstr[1], u'\u00e9');
    // Replaces the string behind the pointer and frees the old one, so bstr may hold a new address
    // afterwards.
    CString("longer text").SetSysString(&bstr);
    EXPECT_EQ(SysStringLen(bstr), 11u);
    EXPECT_STREQ(CString(static_cast<LPCWSTR>(bstr)), "longer text");
    // The caller owns the result of AllocSysString and SetSysString; one call frees the string
    // that bstr holds now.
    SysFreeString(bstr);
}

} // namespace
