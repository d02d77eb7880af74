// The archive bytes of the collections: counts in their short and long
// forms, elements as raw numbers, strings and objects, and element types
// that bring their own SerializeElements.
#include "afx/collections.h"

#include "archive_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A point that archives itself, to see objects inside collections.
class CCollTestPoint : public CObject {
    // Goes with IMPLEMENT_SERIAL further down. Loading creates the object through its default
    // constructor and then calls Serialize, so that constructor has to stay.
    DECLARE_SERIAL(CCollTestPoint)
public:
    CCollTestPoint() = default;
    CCollTestPoint(int x, int y) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override
    {
        // Both branches must name the fields in the same order, since the archive holds bare
        // numbers without field names.
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    int m_x = 0;
    int m_y = 0;
};

// An element with storage of its own: archived through its specialisation.
struct CollTestNote {
    std::string text;
};

IMPLEMENT_SERIAL(CCollTestPoint, CObject, 1)

template <>
void AFXAPI SerializeElements<CollTestNote>(CArchive& ar, CollTestNote* pElements, int nCount)
{
    // A count of zero skips the loop, so an empty collection reads and writes nothing here.
    for (; nCount-- > 0; pElements++) {
        CString text;
        if (ar.IsStoring()) {
            // Going through CString gives the note the archive's string form, a length followed by
            // the characters. The copy ends at the first null character in the text.
            text = pElements->text.c_str();
            ar << text;
        } else {
            ar >> text;
            pElements->text = (LPCSTR)text;
        }
    }
}

namespace {

typedef std::vector<BYTE> Bytes;

TEST(CollectionArchiveTest, SmallCollectionsExactBytes)
{
    CDWordArray dwords;
    dwords.Add(1);
    dwords.Add(0x01020304);
    // The count 2 is a 16-bit word, low byte first, and each element takes four bytes, also low
    // byte first: 0x01020304 becomes 04 03 02 01.
    EXPECT_EQ((Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01}), StoreToBytes(dwords));

    CStringArray strings;
    strings.Add("ab");
    strings.Add("");
    // Each string carries its own length byte after the count, so the empty string is a single
    // 0x00.
    EXPECT_EQ((Bytes{0x02, 0x00, 0x02, 'a', 'b', 0x00}), StoreToBytes(strings));

    CStringList list;
    list.AddTail("x");
    EXPECT_EQ((Bytes{0x01, 0x00, 0x01, 'x'}), StoreToBytes(list));

    CWordArray words;
    words.Add(0xABCD);
    EXPECT_EQ((Bytes{0x01, 0x00, 0xCD, 0xAB}), StoreToBytes(words));

    CMapWordToOb empty;
    EXPECT_EQ((Bytes{0x00, 0x00}), StoreToBytes(empty));
}

struct CountCase {
    DWORD count;
    Bytes prefix;
};

TEST(CollectionArchiveTest, CountsBelowAndAboveTheShortForm)
{
    // A count up to 0xFFFE fits the two-byte form. The word 0xFFFF is the mark that a four-byte
    // count follows, so the count 0xFFFF itself already needs the long form, six bytes in all.
    const CountCase cases[] = {
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const CountCase& c : cases) {
        CByteArray bytes;
        bytes.SetSize((int)c.count);
        for (DWORD i = 0; i < c.count; i++)
            bytes[(int)i] = (BYTE)(i * 7);
        const Bytes stored = StoreToBytes(bytes);
        ASSERT_EQ(c.prefix.size() + c.count, stored.size()) << c.count;
        EXPECT_EQ(c.prefix, Bytes(stored.begin(), stored.begin() + (ptrdiff_t)c.prefix.size()));
        // The last byte shows that the data runs to its end behind the prefix: for 0xFFFE elements
        // it is 65533 * 7 cut to eight bits, 0xEB.
        EXPECT_EQ((BYTE)((c.count - 1) * 7), stored.back());

        CByteArray loaded;
        LoadFromBytes(loaded, stored);
        ASSERT_EQ((int)c.count, loaded.GetSize());
        EXPECT_EQ(0, memcmp(bytes.GetData(), loaded.GetData(), c.count));
    }

    CList<DWORD, DWORD> list;
    for (DWORD i = 0; i < 0x10000; i++)
        list.AddTail(i);
    const Bytes stored = StoreToBytes(list);
    // Six bytes of long count and four for each of the 65536 elements make 262150.
    ASSERT_EQ(6u + 4 * 0x10000, stored.size());
    // The first twelve bytes are the long count 0x10000, then element 0 and element 1.
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}),
              Bytes(stored.begin(), stored.begin() + 12));

    CList<DWORD, DWORD> loaded;
    LoadFromBytes(loaded, stored);
    ASSERT_EQ(0x10000, loaded.GetCount());
    EXPECT_EQ(0xFFFFu, loaded.GetTail());
    // The values were added in rising order, so the element at index 12345 must hold 12345. A lost
    // or doubled element before it would shift the value.
    EXPECT_EQ(12345u, loaded.GetAt(loaded.FindIndex(12345)));
}

TEST(CollectionArchiveTest, StringsAndMapsReadBack)
{
    CStringArray strings;
    strings.Add("first");
    // 300 characters are too many for a one-byte length, so this string takes a longer length
    // form.
    strings.Add(std::string(300, 'z').c_str());
    CStringArray loadedStrings;
    LoadFromBytes(loadedStrings, StoreToBytes(strings));
    ASSERT_EQ(2, loadedStrings.GetSize());
    EXPECT_STREQ("first", loadedStrings[0]);
    EXPECT_EQ(300, loadedStrings[1].GetLength());

    CMapStringToString map;
    map.SetAt("k1", "v1");
    map.SetAt("k2", "v2");
    const Bytes stored = StoreToBytes(map);
    // Two bytes of count, then for each of the two entries a key and a value of one length byte
    // and two characters: 2 + 2 * 6 = 14. Only the size is compared, since the order of entries
    // follows the buckets.
    EXPECT_EQ(2 + 2 * (3 + 3), (int)stored.size());
    CMapStringToString loadedMap;
    LoadFromBytes(loadedMap, stored);
    CString value;
    EXPECT_EQ(2, loadedMap.GetCount());
    ASSERT_TRUE(loadedMap.Lookup("k2", value));
    EXPECT_STREQ("v2", value);
}

TEST(CollectionArchiveTest, ObjectsKeepTheirIdentity)
{
    // The array stores only the pointer, so the point may live on the stack as long as it outlasts
    // the storing.
    CCollTestPoint point(3, 4);
    CObArray objects;
    objects.Add(&point);
    objects.Add(&point);
    objects.Add(NULL);

    CObArray loaded;
    LoadFromBytes(loaded, StoreToBytes(objects));
    ASSERT_EQ(3, loaded.GetSize());
    ASSERT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CCollTestPoint)));
    EXPECT_EQ(4, static_cast<CCollTestPoint*>(loaded[0])->m_y);
    EXPECT_EQ(loaded[0], loaded[1]); // the second is a reference to the first
    EXPECT_EQ(nullptr, loaded[2]);
    // Loading created one object on the heap and the array does not delete it. Elements 0 and 1
    // are the same pointer, so it is deleted just once.
    delete loaded[0];
}

TEST(CollectionArchiveTest, ElementTypesBringTheirOwnSerializeElements)
{
    // Serialize of the array and of the list hands its elements to
    // SerializeElements<CollTestNote>. The specialisation must be declared before the code that
    // instantiates it, or the general template would be chosen.
    CArray<CollTestNote, const CollTestNote&> notes;
    notes.Add(CollTestNote{"alpha"});
    notes.Add(CollTestNote{"beta"});
    const Bytes stored = StoreToBytes(notes);
    EXPECT_EQ((Bytes{0x02, 0x00, 0x05, 'a', 'l', 'p', 'h', 'a', 0x04, 'b', 'e', 't', 'a'}), stored);

    CList<CollTestNote, const CollTestNote&> list;
    // Bytes stored from an array load into a list, because both write the count and then the
    // elements in order.
    LoadFromBytes(list, stored);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ("beta", list.GetTail().text);
}

TEST(CollectionArchiveTest, PointersAreNotArchivedAsBytes)
{
    CPtrArray pointers;
    int x = 0;
    pointers.Add(&x);
    // A pointer has no meaning once it is read back, so storing must raise an exception. Reaching
    // the line after the call is the failure.
    try {
        StoreToBytes(pointers);
        ADD_FAILURE() << "pointers were archived";
    } catch (CNotSupportedException* e) {
        // These exceptions are thrown as pointers, and the handler that ends their journey
        // releases them with Delete.
        e->Delete();
    }
}

TEST(CollectionArchiveTest, ShortDataRaisesEndOfFile)
{
    CDWordArray dwords;
    try {
        // The count promises two elements of four bytes, but after the first only one byte is
        // left, so the second read hits the end.
        LoadFromBytes(dwords, Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04});
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::endOfFile, e->m_cause);
        e->Delete();
    }
}

} // namespace
