// CMap: hashing, look-up and removal, and the bucket order of iteration.
#include "afx/collections.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// An integer or pointer key hashes to its value shifted right by four bits: 0x1234 gives 0x123,
// and the pointer 0x100 gives 0x10. Keys that differ only in their lowest four bits therefore get
// the same hash.
TEST(HashKeyTest, MatchesTheFrameworkValues)
{
    EXPECT_EQ(0x123u, HashKey<int>(0x1234));
    EXPECT_EQ(0xFFFu, HashKey<WORD>(0xFFFF));
    EXPECT_EQ(0x10u, HashKey<void*>(reinterpret_cast<void*>(0x100)));
    EXPECT_EQ(0u, HashKey<LPCSTR>(""));
    // A string hash starts at 0 and takes in each character as hash * 33 + character, so "ab"
    // gives 97 * 33 + 98 = 3299 and the empty string stays at 0.
    EXPECT_EQ(97u * 33 + 98, HashKey<LPCSTR>("ab"));
    // Bytes above 0x7F count as negative, as the original's signed chars do.
    EXPECT_EQ(0xFFFFFFE9u, HashKey<LPCSTR>("\xE9"));
    // Both spellings of a key must hash alike, or an entry stored under a CString could not be
    // found again from a plain literal.
    EXPECT_EQ(HashKey<LPCSTR>("key"), HashKey<const CString&>(CString("key")));
}

TEST(CMapTest, LooksUpReplacesAndRemoves)
{
    CMapStringToString map;
    CString value;
    EXPECT_FALSE(map.Lookup("a", value));
    EXPECT_EQ(nullptr, map.GetStartPosition());

    map.SetAt("a", "1");
    map.SetAt("b", "2");
    // The index operator adds the missing key and returns a reference to its value, which the
    // assignment then fills.
    map["c"] = "3";
    // Key "a" exists already, so its value is replaced and the count stays at 3.
    map.SetAt("a", "one");
    EXPECT_EQ(3, map.GetCount());
    ASSERT_TRUE(map.Lookup("a", value));
    EXPECT_STREQ("one", value);
    EXPECT_STREQ("3", map["c"]);

    EXPECT_TRUE(map.RemoveKey("b"));
    EXPECT_FALSE(map.RemoveKey("b"));
    EXPECT_FALSE(map.Lookup("b", value));
    EXPECT_EQ(2, map.GetCount());

    // Removing the last key resets the table; the map must work on.
    map.RemoveKey("a");
    map.RemoveKey("c");
    EXPECT_TRUE(map.IsEmpty());
    map.SetAt("d", "4");
    ASSERT_TRUE(map.Lookup("d", value));
    EXPECT_STREQ("4", value);
}

TEST(CMapTest, IteratesBucketByBucketNewestFirstInABucket)
{
    CMap<int, int, int, int> map;
    ASSERT_EQ(17u, map.GetHashTableSize());
    // Key >> 4 picks the bucket: 80 -> 5, 32 -> 2, 304 -> 19 % 17 = 2.
    map[80] = 1;
    map[32] = 2;
    map[304] = 3;

    std::vector<int> keys;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        int key, value;
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    // Bucket 2 comes before bucket 5. Within bucket 2 the later key 304 was put at the front of
    // the chain, ahead of 32.
    EXPECT_EQ((std::vector<int>{304, 32, 80}), keys);
}

TEST(CMapTest, ManyKeysAcrossBlocksAndABiggerTable)
{
    CMap<int, int, std::string, const std::string&> map;
    // The table size has to be chosen while the map is still empty, because a key's bucket depends
    // on it.
    map.InitHashTable(101);
    EXPECT_EQ(101u, map.GetHashTableSize());
    for (int i = 0; i < 500; i++)
        map.SetAt(i * 7, std::to_string(i));
    // Takes out the even values of i, which leaves 250 entries: 499 stays and 498 goes.
    for (int i = 0; i < 500; i += 2)
        map.RemoveKey(i * 7);

    // A sorted map collects the entries, so the checks don't depend on bucket order.
    std::map<int, std::string> seen;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        int key;
        std::string value;
        map.GetNextAssoc(pos, key, value);
        seen[key] = value;
    }
    ASSERT_EQ(250u, seen.size());
    EXPECT_EQ("499", seen[499 * 7]);
    EXPECT_EQ(0u, seen.count(498 * 7));
}

class CItem : public CObject {
public:
    explicit CItem(int n) : m_n(n) {}
    int m_n;
};

TEST(TypedPtrCollectionsTest, HandOutTheirOwnType)
{
    CItem one(1), two(2);

    CTypedPtrArray<CObArray, CItem*> array;
    array.Add(&one);
    // Index 2 lies beyond the single element, so the array grows to three and the skipped slot 1
    // is filled with NULL.
    array.SetAtGrow(2, &two);
    EXPECT_EQ(2, array[2]->m_n);
    EXPECT_EQ(nullptr, array.GetAt(1));
    array.ElementAt(1) = &one;
    EXPECT_EQ(1, array[1]->m_n);

    CTypedPtrList<CPtrList, CItem*> list;
    list.AddTail(&one);
    list.AddHead(&two);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(2, list.GetNext(pos)->m_n);
    EXPECT_EQ(1, list.GetNext(pos)->m_n);
    // The list holds pointers and does not own the items, so RemoveHead leaves the item on the
    // stack untouched.
    EXPECT_EQ(2, list.RemoveHead()->m_n);

    CTypedPtrMap<CMapStringToPtr, CString, CItem*> map;
    map.SetAt("two", &two);
    CItem* found = NULL;
    ASSERT_TRUE(map.Lookup("two", found));
    EXPECT_EQ(&two, found);
    pos = map.GetStartPosition();
    CString key;
    map.GetNextAssoc(pos, key, found);
    EXPECT_STREQ("two", key);
    // GetNextAssoc moves the position on before it returns, so after the only entry it is already
    // NULL.
    EXPECT_EQ(nullptr, pos);
}

} // namespace
