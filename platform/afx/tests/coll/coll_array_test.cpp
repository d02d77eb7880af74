// CArray: the framework's growth rule, inserting and removing, and
// elements that are classes with storage of their own.
#include "afx/collections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests CArray's capacity rule, its editing operations and its handling of elements that own
// memory. The probe class exposes the protected capacity so growth can be checked exactly. Editing
// cases run from a table, each on a fresh array of 0 to 4, and compare the whole result through
// Items. The last two tests use long strings, so an element that is copied wrongly or read after
// its storage has moved shows up as a wrong value.
class CProbeArray : public CArray<int, int> {
public:
    int Capacity() const { return m_nMaxSize; }
};

std::vector<int> Items(const CArray<int, int>& array)
{
    // An emptied array has a NULL data pointer and size 0, which gives an empty vector.
    return std::vector<int>(array.GetData(), array.GetData() + array.GetSize());
}

struct GrowthCase {
    int initialSize;
    int growBy; // -1 keeps the default
    int expectedCapacity; // after one Add
};

TEST(CArrayTest, GrowsByTheFrameworkRule)
{
    // The default step is size / 8 held between 4 and 1024: 5 / 8 is 0 and becomes 4, giving 9;
    // 100 / 8 is 12, giving 112; 20000 / 8 is 2500 and is cut to 1024, giving 21024.
    const GrowthCase cases[] = {
        {0, -1, 1},           // the first allocation is exact
        {1, -1, 5},           // size / 8 below 4: four more
        {5, -1, 9},
        {100, -1, 112},       // size / 8
        {20000, -1, 21024},   // at most 1024 more
        {10, 3, 13},          // an explicit grow-by
    };
    for (const GrowthCase& c : cases) {
        CProbeArray array;
        // SetSize on a new array allocates exactly the size asked for, so the Add that follows has
        // to grow it.
        array.SetSize(c.initialSize, c.growBy);
        array.Add(7);
        EXPECT_EQ(c.expectedCapacity, array.Capacity()) << "from " << c.initialSize;
        EXPECT_EQ(c.initialSize + 1, array.GetSize());
        EXPECT_EQ(7, array[c.initialSize]);
        // From size 0, element 0 is the 7 just added, so there is no zeroed element to check.
        if (c.initialSize > 0) {
            EXPECT_EQ(0, array[0]) << "new elements start as zero";
        }
    }
}

TEST(CArrayTest, FreeExtraAndEmptying)
{
    CProbeArray array;
    array.SetSize(5);
    array.Add(1);
    // Five elements are full, and the sixth adds room for four more: 5 + 4 = 9.
    ASSERT_EQ(9, array.Capacity());
    array.FreeExtra();
    EXPECT_EQ(6, array.Capacity());
    EXPECT_EQ(1, array[5]);

    array.SetSize(2);
    EXPECT_EQ(6, array.Capacity()); // shrinking keeps the memory
    array.RemoveAll();
    EXPECT_EQ(0, array.Capacity());
    EXPECT_EQ(nullptr, array.GetData());
    EXPECT_EQ(-1, array.GetUpperBound());
}

struct EditCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*edit)(CArray<int, int>& array);
    std::vector<int> expected;
};

TEST(CArrayTest, InsertsAndRemoves)
{
    // Positions past the end are filled with zeros: inserting at 7 into five elements creates 5
    // and 6 first.
    const EditCase cases[] = {
        {"insert at front", [](CArray<int, int>& a) { a.InsertAt(0, 9); }, {9, 0, 1, 2, 3, 4}},
        {"insert two inside", [](CArray<int, int>& a) { a.InsertAt(2, 9, 2); }, {0, 1, 9, 9, 2, 3, 4}},
        {"insert at end", [](CArray<int, int>& a) { a.InsertAt(5, 9); }, {0, 1, 2, 3, 4, 9}},
        {"insert past end", [](CArray<int, int>& a) { a.InsertAt(7, 9); }, {0, 1, 2, 3, 4, 0, 0, 9}},
        {"remove first", [](CArray<int, int>& a) { a.RemoveAt(0); }, {1, 2, 3, 4}},
        {"remove three inside", [](CArray<int, int>& a) { a.RemoveAt(1, 3); }, {0, 4}},
        {"remove last", [](CArray<int, int>& a) { a.RemoveAt(4); }, {0, 1, 2, 3}},
        {"set past end", [](CArray<int, int>& a) { a.SetAtGrow(6, 9); }, {0, 1, 2, 3, 4, 0, 9}},
        {"insert an array", [](CArray<int, int>& a) {
             CArray<int, int> other;
             other.Add(7);
             other.Add(8);
             a.InsertAt(1, &other);
         }, {0, 7, 8, 1, 2, 3, 4}},
        {"insert into itself", [](CArray<int, int>& a) { a.InsertAt(5, &a); }, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
        {"append", [](CArray<int, int>& a) {
             CArray<int, int> other;
             other.Add(5);
             // Append returns the index of the first element it added, which is the old size, 5.
             EXPECT_EQ(5, a.Append(other));
         }, {0, 1, 2, 3, 4, 5}},
        {"copy", [](CArray<int, int>& a) {
             CArray<int, int> other;
             other.Add(5);
             a.Copy(other);
         }, {5}},
    };
    for (const EditCase& c : cases) {
        CArray<int, int> array;
        for (int i = 0; i < 5; i++)
            array.Add(i);
        c.edit(array);
        EXPECT_EQ(c.expected, Items(array)) << c.name;
    }
}

TEST(CArrayTest, ClassElementsSurviveGrowthAndMoves)
{
    CArray<std::string, const std::string&> array;
    // Thirty characters are more than common std::string implementations hold inline, so the
    // elements own heap memory.
    for (int i = 0; i < 40; i++)
        array.Add(std::string(30, (char)('A' + i % 26)) + std::to_string(i));
    array.InsertAt(3, std::string(30, '-'), 2);
    array.RemoveAt(10, 5);
    array.FreeExtra();

    // 40 + 2 - 5 = 37. After the insertion, index k from 5 on holds item k - 2, so removing
    // indexes 10 to 14 drops items 8 to 12. Index 9 still holds item 7, index 10 holds item 13 and
    // index 36 holds item 39.
    ASSERT_EQ(37, array.GetSize());
    EXPECT_EQ(std::string(30, 'C') + "2", array[2]);
    EXPECT_EQ(std::string(30, '-'), array[3]);
    EXPECT_EQ(std::string(30, '-'), array[4]);
    EXPECT_EQ(std::string(30, 'D') + "3", array[5]);
    EXPECT_EQ(std::string(30, 'H') + "7", array[9]);
    EXPECT_EQ(std::string(30, 'N') + "13", array[10]);
    EXPECT_EQ(std::string(30, 'N') + "39", array[36]);
}

TEST(CArrayTest, AddingAnElementOfTheArrayItselfWhileItGrows)
{
    // The reference must not dangle when the array moves its storage.
    CArray<std::string, const std::string&> array;
    array.Add(std::string(50, 'x'));
    ASSERT_EQ(1, array.GetSize());
    // The first allocation holds exactly one element, so this Add must move the storage that its
    // own argument refers to.
    array.Add(array.ElementAt(0));
    array.InsertAt(0, array.ElementAt(1), 8);
    array.SetAtGrow(20, array.ElementAt(0));

    // Eight copies in front of two elements fill indexes 0 to 9. SetAtGrow then makes 10 to 19
    // empty strings and writes 20.
    EXPECT_EQ(std::string(50, 'x'), array[1]);
    EXPECT_EQ(std::string(50, 'x'), array[9]);
    EXPECT_EQ(std::string(50, 'x'), array[20]);
    EXPECT_EQ(std::string(), array[15]);
}

} // namespace
