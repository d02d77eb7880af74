// Objects and classes through archives: tags, schemas, references, errors.
#include <memory>

#include "archive_fixture.h"

namespace {

// Saves its two ints in a fixed order, x then y, eight bytes in all. kPointClass and PointData
// spell out the same class name, schema and data by hand, so a change to the name, the schema or
// the fields has to be made there too.
class CTestPoint : public CObject {
    DECLARE_SERIAL(CTestPoint)
public:
    CTestPoint() = default;
    CTestPoint(int x, int y) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    int m_x = 0;
    int m_y = 0;
};
// The schema number 1 becomes the bytes 01 00 in kPointClass. Without VERSIONABLE_SCHEMA a
// different number in the archive is refused, which the "other schema" case checks with 2.
IMPLEMENT_SERIAL(CTestPoint, CObject, 1)

class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_name << m_pChild;
        else
            ar >> m_name >> m_pChild;
    }
    CString m_name;
    // Not owned: a node may point to itself, so deleting the child in a destructor would free it
    // twice.
    CObject* m_pChild = NULL;
};
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

class CTestVersioned : public CObject {
    DECLARE_SERIAL(CTestVersioned)
public:
    // Stores nothing, so each object in an archive is only its class header or class tag. That
    // lets the schema test build its input without any object data.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading()) {
            m_nLoadedSchema = ar.GetObjectSchema();
            // The second call is deliberate: the schema is given out once for each object, and a
            // repeat returns -1. A Serialize that needs it in several places has to keep the first
            // answer.
            m_nSchemaAgain = ar.GetObjectSchema();
        }
    }
    UINT m_nLoadedSchema = 0;
    UINT m_nSchemaAgain = 0;
};
// VERSIONABLE_SCHEMA makes GetObjectSchema report an older schema instead of raising an error. The
// flag itself is not stored: the header holds 02 00.
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)

// Counts its destructions.
class CTestCounted : public CTestPoint {
    DECLARE_SERIAL(CTestCounted)
public:
    // The count runs on for the whole program, and the test that uses it runs once for each file
    // kind, so compare it with an earlier value and not with zero.
    ~CTestCounted() override { ++s_nDestroyed; }
    static int s_nDestroyed;
};
IMPLEMENT_SERIAL(CTestCounted, CTestPoint, 1)
int CTestCounted::s_nDestroyed = 0;

// Can be created at run time but not serialised, although its base can. This is the middle step
// between CTestPlain, which only knows its type, and CTestPoint.
class CTestCreatable : public CTestPoint {
    DECLARE_DYNCREATE(CTestCreatable)
};
IMPLEMENT_DYNCREATE(CTestCreatable, CTestPoint)

class CTestPlain : public CObject {
    DECLARE_DYNAMIC(CTestPlain)
};
IMPLEMENT_DYNAMIC(CTestPlain, CObject)

const Bytes kPointClass = Concat({0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, BytesOf("CTestPoint"));

Bytes PointData(int x, int y)
{
    // Fills only the low byte of each little-endian int, so it is right for values from 0 to 255.
    // PointData(3, 4) gives 03 00 00 00 04 00 00 00.
    return {BYTE(x), 0, 0, 0, BYTE(y), 0, 0, 0};
}

using ArchiveObjectTest = ArchiveTest;

TEST_P(ArchiveObjectTest, ClassIsWrittenOnceAndObjectsAgainAsReferences)
{
    CTestPoint a(1, 2);
    CTestPoint b(3, 4);
    // The cast on NULL chooses the overload for objects; a bare NULL could be taken for a number.
    const Bytes bytes = Store([&](CArchive& ar) { ar << &a << &b << &a << static_cast<CObject*>(NULL); });

    Bytes expected = Concat(kPointClass, PointData(1, 2)); // class 1, object 2
    expected = Concat(expected, Concat({0x01, 0x80}, PointData(3, 4))); // class tag 0x8001, object 3
    expected = Concat(expected, {0x02, 0x00, 0x00, 0x00}); // object 2 again, then the null object
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        CObject* p[4];
        ar >> p[0] >> p[1] >> p[2] >> p[3];
        // Only two owners for four pointers: p[2] is the same object as p[0], and a third owner
        // would delete it twice.
        std::unique_ptr<CObject> first(p[0]), second(p[1]);
        ASSERT_TRUE(p[0]->IsKindOf(RUNTIME_CLASS(CTestPoint)));
        EXPECT_EQ(static_cast<CTestPoint*>(p[0])->m_x, 1);
        EXPECT_EQ(static_cast<CTestPoint*>(p[1])->m_y, 4);
        EXPECT_EQ(p[2], p[0]);
        EXPECT_EQ(p[3], nullptr);
        // Index 0 stands for the null object, the class took 1 and the two points 2 and 3, so the
        // next free index is 4. The repeated object and the null object use up no index.
        EXPECT_EQ(ar.m_nMapCount, 4u);
    });
}

TEST_P(ArchiveObjectTest, AnObjectThatRefersToItselfComesBackSo)
{
    CTestNode node;
    node.m_name = "loop";
    node.m_pChild = &node;
    // The child is met while the node itself is still being written. It comes out as a reference
    // only if the node has its index before its Serialize runs; otherwise the writing would never
    // end.
    const Bytes bytes = Store([&](CArchive& ar) { ar << &node; });
    Load(bytes, [](CArchive& ar) {
        CTestNode* pNode = NULL;
        ar >> pNode;
        std::unique_ptr<CTestNode> owner(pNode);
        ASSERT_NE(pNode, nullptr);
        EXPECT_STREQ(pNode->m_name, "loop");
        // Loading needs the same order: the new node must be in the map before its data is read,
        // so that the child's index finds it.
        EXPECT_EQ(pNode->m_pChild, pNode);
    });
}

TEST_P(ArchiveObjectTest, IndexesFrom0x7FFFUseTheBigTag)
{
    CTestPoint a(1, 2);
    CTestPoint b(3, 4);
    const Bytes bytes = Store([&](CArchive& ar) {
        // The class now takes 0x7FFF, a takes 0x8000 and b 0x8001, which puts the change of tag
        // form inside three writes.
        ar.m_nMapCount = 0x7FFF; // as if that many classes and objects came first
        ar << &a << &b << &a;
    });
    Bytes expected = Concat(kPointClass, PointData(1, 2)); // class 0x7FFF, object 0x8000
    // FF 7F announces a 32-bit tag. The next four bytes are 0x80007FFF, the class index 0x7FFF
    // with the top bit set to mark a class.
    expected = Concat(expected, Concat({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}, PointData(3, 4)));
    // The same marker, then 0x00008000: without the top bit it is an object index, here that of a.
    expected = Concat(expected, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00});
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        // The reader has to start from the same count as the writer, or the stored indexes would
        // point to other entries.
        ar.m_nMapCount = 0x7FFF;
        CTestPoint* p[3];
        ar >> p[0] >> p[1] >> p[2];
        std::unique_ptr<CTestPoint> first(p[0]), second(p[1]);
        EXPECT_EQ(p[1]->m_x, 3);
        EXPECT_EQ(p[2], p[0]);
    });
}

TEST_P(ArchiveObjectTest, VersionableClassReadsOlderSchemas)
{
    // Written by a program whose class had schema 1.
    const Bytes header = Concat({0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00}, BytesOf("CTestVersioned"));
    // The tag 0x8001 asks for a second object of class 1. As the class stores no data, header and
    // tag together are two complete objects.
    const Bytes bytes = Concat(header, {0x01, 0x80});
    Load(bytes, [](CArchive& ar) {
        CTestVersioned* p[2];
        ar >> p[0] >> p[1];
        std::unique_ptr<CTestVersioned> first(p[0]), second(p[1]);
        for (CTestVersioned* pOb : p) {
            EXPECT_EQ(pOb->m_nLoadedSchema, 1u);
            EXPECT_EQ(pOb->m_nSchemaAgain, static_cast<UINT>(-1)); // handed out once
        }
    });

    CTestVersioned current;
    const Bytes stored = Store([&](CArchive& ar) { ar << &current; });
    // FF FF announces a class not yet seen, and the word after it is the schema, now 2.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), (Bytes{0xFF, 0xFF, 0x02, 0x00}));
}

TEST_P(ArchiveObjectTest, DamagedOrUnexpectedObjectsAreRefused)
{
    const struct {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"other schema", Concat({0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00}, BytesOf("CTestPoint")),
         CArchiveException::badSchema},
        {"unknown class", Concat({0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, BytesOf("CNone")), CArchiveException::badClass},
        {"class name too long", Concat({0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Bytes(64, 'x')),
         CArchiveException::badClass},
        {"class index never read", {0x05, 0x80}, CArchiveException::badIndex},
        {"object index never read", {0x09, 0x00}, CArchiveException::badIndex},
        {"class index used as object", Concat(Concat(kPointClass, PointData(1, 2)), {0x01, 0x00}),
         CArchiveException::badIndex},
        {"ends inside the object", Concat(kPointClass, {0x01}), CArchiveException::endOfFile},
    };
    // The inner loop has no exit of its own: each case must end in an exception. This lets "class
    // index used as object" read one good point first and fail on the next tag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the load, so the objects read before the exception are kept and freed
        // here. When the read raises, emplace_back is not reached and the unset pointer is never
        // used.
        std::vector<std::unique_ptr<CObject>> owned;
        EXPECT_EQ(ArchiveCause([&] {
                      Load(c.bytes, [&](CArchive& ar) {
                          for (;;) {
                              CObject* pOb;
                              ar >> pOb;
                              owned.emplace_back(pOb);
                          }
                      });
                  }),
                  c.cause);
    }
}

TEST_P(ArchiveObjectTest, HalfReadObjectIsFreedWhenItsDataEnds)
{
    // The name has 0x0C = 12 letters. After it come two of the eight bytes that a point needs, so
    // the object has been created when its data runs out.
    const Bytes bytes = Concat(Concat({0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, BytesOf("CTestCounted")), {0x01, 0x00});
    const int nBefore = CTestCounted::s_nDestroyed;
    EXPECT_EQ(ArchiveCause([&] {
                  Load(bytes, [](CArchive& ar) {
                      CObject* pOb;
                      ar >> pOb;
                  });
              }),
              CArchiveException::endOfFile);
    // The test deletes nothing itself, so the one extra destruction has to come from the failed
    // load.
    EXPECT_EQ(CTestCounted::s_nDestroyed, nBefore + 1);
}

TEST_P(ArchiveObjectTest, ReadingAsAnotherClassIsRefused)
{
    CTestPoint point(1, 2);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &point; });
    EXPECT_EQ(ArchiveCause([&] {
                  Load(bytes, [](CArchive& ar) {
                      CTestNode* pNode;
                      // Reading into a CTestNode pointer also states the class expected. The
                      // archive holds a CTestPoint, which is not derived from it.
                      ar >> pNode;
                  });
              }),
              CArchiveException::badClass);
}

TEST_P(ArchiveObjectTest, MappedObjectsAreWrittenAsReferences)
{
    CTestPoint document(5, 6);
    const Bytes bytes = Store([&](CArchive& ar) {
        // Gives the document index 1 without writing anything, so the output is just the reference
        // 01 00, with neither class nor data.
        ar.MapObject(&document);
        ar << &document;
    });
    EXPECT_EQ(bytes, (Bytes{0x01, 0x00}));
    Load(bytes, [&](CArchive& ar) {
        // Both sides must map the same objects in the same order before any other object. The
        // reference then leads to the existing document, and there is nothing new to delete.
        ar.MapObject(&document);
        CObject* pOb;
        ar >> pOb;
        EXPECT_EQ(pOb, &document);
    });
}

TEST_P(ArchiveObjectTest, SerializeClassWritesAndChecksTheClass)
{
    const Bytes bytes = Store([](CArchive& ar) { ar.SerializeClass(RUNTIME_CLASS(CTestPoint)); });
    EXPECT_EQ(bytes, kPointClass);
    Load(bytes, [](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CTestPoint));
        // SerializeClass leaves the schema it read for GetObjectSchema, just as reading an object
        // does.
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
    });
}

TEST_P(ArchiveObjectTest, ClassesThatAreNotSerialisableCannotBeWritten)
{
    CTestPlain plain;
    bool refused = false;
    try {
        Store([&](CArchive& ar) { ar << &plain; });
    } catch (CNotSupportedException* e) {
        refused = true;
        // Framework exceptions are caught by pointer, and the handler that ends one must call
        // Delete.
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

// Runs each test above twice, once for each kind of file, with FileKindName giving the suffix.
INSTANTIATE_TEST_SUITE_P(Files, ArchiveObjectTest, testing::Values(FileKind::Direct, FileKind::OwnBuffer),
                         FileKindName);

TEST(RuntimeClass, KindsCreationAndNames)
{
    CTestCreatable creatable;
    EXPECT_TRUE(creatable.IsKindOf(RUNTIME_CLASS(CTestCreatable)));
    EXPECT_TRUE(creatable.IsKindOf(RUNTIME_CLASS(CTestPoint)));
    EXPECT_TRUE(creatable.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(creatable.IsKindOf(RUNTIME_CLASS(CTestNode)));
    EXPECT_FALSE(creatable.IsSerializable());
    EXPECT_TRUE(CTestPoint().IsSerializable());
    EXPECT_STREQ(creatable.GetRuntimeClass()->m_lpszClassName, "CTestCreatable");

    std::unique_ptr<CObject> created(RUNTIME_CLASS(CTestCreatable)->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(CTestCreatable));
    // DECLARE_DYNAMIC supplies type information but no way to create an object, so the result is
    // null and not an error.
    EXPECT_EQ(RUNTIME_CLASS(CTestPlain)->CreateObject(), nullptr);

    // Only serialisable classes are known by name (the archive's lookup).
    EXPECT_EQ(CRuntimeClass::FromName("CTestPoint"), RUNTIME_CLASS(CTestPoint));
    EXPECT_EQ(CRuntimeClass::FromName("CTestCreatable"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNone"), nullptr);
}

} // namespace
