// CList: node blocks, the reuse order of freed nodes, positions and
// element lifetimes.
#include "afx/collections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests CList's order, its positions and the way it reuses node memory. Positions are compared as
// node identities: a node freed and used again shows up as the same POSITION. Items and
// ItemsBackwards walk the links in both directions, so a link broken on one side only is still
// noticed. Tracked counts live instances to check destruction, and a string list checks that
// values and searches survive a removal.
typedef CList<int, int> CIntList;

std::vector<int> Items(const CIntList& list)
{
    std::vector<int> items;
    // GetNext returns the element at pos and moves pos on; it becomes NULL after the last one.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        items.push_back(list.GetNext(pos));
    return items;
}

std::vector<int> ItemsBackwards(const CIntList& list)
{
    std::vector<int> items;
    for (POSITION pos = list.GetTailPosition(); pos != NULL;)
        items.push_back(list.GetPrev(pos));
    return items;
}

// Counts live instances, to see that removed elements are destroyed.
struct Tracked {
    static int live;
    int value = 0;
    Tracked() { live++; }
    Tracked(const Tracked& other) : value(other.value) { live++; }
    // Assignment creates no instance, so the count must not change here.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { live--; }
};
int Tracked::live = 0;

TEST(CListTest, FreedNodesComeBackMostRecentlyFreedFirst)
{
    CIntList list;
    POSITION pos[5];
    for (int i = 0; i < 5; i++)
        pos[i] = list.AddTail(i);

    // Nodes are freed in the order 1, 2, 3 and must come back as 3, 2, 1, wherever in the list the
    // new elements go.
    list.RemoveAt(pos[1]);
    list.RemoveAt(pos[2]);
    list.RemoveAt(pos[3]);

    EXPECT_EQ(pos[3], list.AddTail(30));
    EXPECT_EQ(pos[2], list.InsertBefore(list.GetHeadPosition(), 20));
    EXPECT_EQ(pos[1], list.AddHead(10));
    EXPECT_EQ((std::vector<int>{10, 20, 0, 4, 30}), Items(list));
}

TEST(CListTest, EmptiedListReusesItsNodes)
{
    // The undo history names removed items by position: a list that runs
    // empty must not give its nodes back.
    CIntList list;
    POSITION first = list.AddTail(1);
    POSITION second = list.AddTail(2);
    // The tail is freed first and the head last, so the head's node is the first to be reused
    // below.
    list.RemoveTail();
    list.RemoveHead();
    ASSERT_TRUE(list.IsEmpty());
    CIntList other; // would take over a block the emptied list gave back
    other.AddTail(0);

    EXPECT_EQ(first, list.AddTail(3));
    EXPECT_EQ(second, list.AddTail(4));
}

TEST(CListTest, NodesComeFromBlocksInOrder)
{
    // The argument is the block size: three nodes share each allocation.
    CIntList list(3);
    std::vector<BYTE*> nodes;
    for (int i = 0; i < 4; i++)
        nodes.push_back(reinterpret_cast<BYTE*>(list.AddTail(i)));

    // Positions are treated as node addresses, so equal distances show that the first three nodes
    // lie in sequence.
    const ptrdiff_t stride = nodes[1] - nodes[0];
    EXPECT_GT(stride, 0);
    EXPECT_EQ(stride, nodes[2] - nodes[1]);
    EXPECT_NE(nodes[2] + stride, nodes[3]); // the fourth node opens a new block
}

TEST(CListTest, PositionsWalkInsertAndFind)
{
    CIntList list;
    list.AddTail(2);
    list.AddHead(1);
    POSITION four = list.InsertAfter(NULL, 4); // NULL: at the tail
    list.InsertBefore(four, 3);
    list.InsertBefore(NULL, 0); // NULL: at the head
    list.InsertAfter(four, 5);

    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Items(list));
    EXPECT_EQ((std::vector<int>{5, 4, 3, 2, 1, 0}), ItemsBackwards(list));
    EXPECT_EQ(6, list.GetCount());
    EXPECT_EQ(0, list.GetHead());
    EXPECT_EQ(5, list.GetTail());

    EXPECT_EQ(four, list.FindIndex(4));
    // Six elements have indexes 0 to 5, so 6 is just past the end.
    EXPECT_EQ(NULL, list.FindIndex(6));
    EXPECT_EQ(NULL, list.FindIndex(-1));
    EXPECT_EQ(four, list.Find(4));
    EXPECT_EQ(NULL, list.Find(4, four)); // the search starts after four
    EXPECT_EQ(NULL, list.Find(9));

    list.SetAt(four, 40);
    EXPECT_EQ(40, list.GetAt(four));
    EXPECT_EQ(0, list.RemoveHead());
    EXPECT_EQ(5, list.RemoveTail());
    // The position still names its node after SetAt and after both ends were removed, so this
    // takes out the 40.
    list.RemoveAt(four);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Items(list));
    EXPECT_EQ((std::vector<int>{3, 2, 1}), ItemsBackwards(list));
}

TEST(CListTest, AddsWholeListsInOrder)
{
    CIntList list, other;
    list.AddTail(5);
    other.AddTail(1);
    other.AddTail(2);

    // The other list's order is kept at the head too: 1, 2 goes in front of 5, not 2, 1.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ((std::vector<int>{1, 2, 5, 1, 2}), Items(list));

    // The number of elements to add has to be fixed at the start, or the walk would keep meeting
    // the ones it had just appended.
    list.AddTail(&list); // a list added to itself doubles once
    EXPECT_EQ(10, list.GetCount());
}

TEST(CListTest, RemovedElementsAreDestroyed)
{
    {
        CList<Tracked, const Tracked&> list;
        Tracked item;
        for (int i = 0; i < 12; i++)
            list.AddTail(item);
        // Twelve copies in the list plus item itself. Spare nodes in a block must not hold
        // constructed elements, or the count would be higher.
        EXPECT_EQ(13, Tracked::live);
        list.RemoveAt(list.FindIndex(3));
        list.RemoveHead();
        EXPECT_EQ(11, Tracked::live);
        list.RemoveAll();
        EXPECT_EQ(1, Tracked::live);
        // Leaves one element in the list, so the final count of 0 also proves that the list's
        // destructor destroys what it still holds.
        list.AddTail(item);
    }
    EXPECT_EQ(0, Tracked::live);
}

TEST(CListTest, ClassElementsKeepTheirValues)
{
    CList<std::string, const std::string&> list;
    for (int i = 0; i < 25; i++)
        list.AddTail(std::string(40, (char)('a' + i)));
    // Index 10 holds the 'k' string; once it is gone, 'l' moves up to index 10.
    list.RemoveAt(list.FindIndex(10));
    POSITION pos = list.FindIndex(10);
    EXPECT_EQ(std::string(40, 'l'), list.GetAt(pos));
    // The search uses a newly built string, so it must match by value and not by address.
    EXPECT_EQ(pos, list.Find(std::string(40, 'l')));
}

} // namespace
