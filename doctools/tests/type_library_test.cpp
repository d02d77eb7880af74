// The library's type library as a client meets it: registered with the
// classes, loaded through its registration, listing every type with its
// identifier, and describing dual interfaces whose members an early-bound
// client calls at their place in the interface's table of functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "com/typelib.h"
#include "doctools/zeftools.h"
#include "runtime/zef_text.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// The listing test compares flags for equality, so one flag more or less on an interface fails it.
// TYPEFLAG_FDUAL and TYPEFLAG_FOLEAUTOMATION are what set these interfaces apart from the event
// interfaces, whose set follows.
constexpr WORD kDualFlags =
    TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
constexpr WORD kEventFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;

class TypeLibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Registration has to come before any lookup, since LoadRegTypeLib and CoCreateInstance
        // both find the library through it. A failed ASSERT in SetUp makes gtest skip the test
        // body.
        ASSERT_EQ(RunZefRegsvr(""), 0);
        CoInitialize(NULL);
    }
    void TearDown() override
    {
        // The cached library reference is given up while COM is still initialized, and
        // unregistering comes last. The exit code of that last step goes unchecked:
        // OnlyARegisteredVersionLoads has by then run "/u" itself, so this can be a second
        // unregistering.
        if (m_library)
            m_library->Release();
        CoFreeUnusedLibraries();
        CoUninitialize();
        RunZefRegsvr("/u");
    }

    // Loads the library on first use and keeps that one reference for the rest of the test.
    // Callers borrow the pointer and must not release it, because TearDown does. A failed load is
    // recorded without ending the test, hence the null checks at the callers.
    ITypeLib* Library()
    {
        if (!m_library) {
            EXPECT_EQ(LoadRegTypeLib(LIBID_ZefTools, 3, 1, 1033, &m_library), S_OK);
        }
        return m_library;
    }

    // Returns a reference that the caller must release, or null when the library or the type is
    // not found. It uses EXPECT because gtest's ASSERT macros need a function returning void; the
    // tests assert on the returned pointer instead.
    ITypeInfo* TypeOf(REFGUID guid)
    {
        ITypeInfo* info = NULL;
        if (Library()) {
            EXPECT_EQ(Library()->GetTypeInfoOfGuid(guid, &info), S_OK);
        }
        return info;
    }

private:
    ITypeLib* m_library = nullptr;
};

// MEMBERID_NIL asks for the name of the type itself, any other identifier for the name of that
// member. The BSTR belongs to the caller, so its text is copied out before it is freed.
std::u16string NameOf(ITypeInfo* info, MEMBERID memid = MEMBERID_NIL)
{
    BSTR name = NULL;
    info->GetDocumentation(memid, &name, NULL, NULL, NULL);
    const std::u16string text = FromBstr(name);
    SysFreeString(name);
    return text;
}

// The type that a coclass's implemented interface or an alias refers to.
std::u16string NameOfReferred(ITypeInfo* info, HREFTYPE ref)
{
    ITypeInfo* referred = NULL;
    // A reference that cannot be resolved gives a text that no type name equals, so the comparison
    // at the caller fails with a readable value.
    if (FAILED(info->GetRefTypeInfo(ref, &referred)))
        return u"<none>";
    const std::u16string name = NameOf(referred);
    referred->Release();
    return name;
}

// Widens char by char without decoding, which is right for ASCII only; the names in the expected
// listing are all ASCII.
std::u16string Utf16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// One expected entry of the library. The guid points at an identifier constant and is not owned.
// There is no field for the major version, because the listing test expects 1 for every type.
struct ListedType {
    std::string name;
    TYPEKIND kind;
    const GUID* guid;
    WORD flags;
    WORD minor;
};

// The library's contents in order, as the library's clients are told them.
std::vector<ListedType> ExpectedListing()
{
    // A null previous or events means that the class has no such type. Each non-null one adds an
    // entry to the listing, and previous also raises the interface's minor version to 1.
    struct Class {
        const char* name;
        const GUID* clsid;
        const GUID* iid;
        const GUID* previous;
        const GUID* events;
    };
    const Class classes[] = {
        {"clsASP2HTML", &CLSID_clsASP2HTML, &IID__clsASP2HTML, nullptr, &DIID___clsASP2HTML},
        {"clsHTMLValidate", &CLSID_clsHTMLValidate, &IID__clsHTMLValidate, nullptr, &DIID___clsHTMLValidate},
        {"clsMIFUtilities", &CLSID_clsMIFUtilities, &IID__clsMIFUtilities, nullptr, &DIID___clsMIFUtilities},
        {"clsCommon", &CLSID_clsCommon, &IID__clsCommon, &IID__clsCommon_v0, nullptr},
        {"clsGetTempFileName", &CLSID_clsGetTempFileName, &IID__clsGetTempFileName, nullptr, nullptr},
        {"clsRetrieveFile", &CLSID_clsRetrieveFile, &IID__clsRetrieveFile, &IID__clsRetrieveFile_v0, nullptr},
        {"clsUNCName", &CLSID_clsUNCName, &IID__clsUNCName, nullptr, nullptr},
        {"clsLanguages", &CLSID_clsLanguages, &IID__clsLanguages, nullptr, nullptr},
        {"cRegistry", &CLSID_cRegistry, &IID__cRegistry, nullptr, nullptr},
        {"clsRTFUtil", &CLSID_clsRTFUtil, &IID__clsRTFUtil, nullptr, nullptr},
        {"clsDOC2RTF", &CLSID_clsDOC2RTF, &IID__clsDOC2RTF, &IID__clsDOC2RTF_v0, nullptr},
        {"clsPPTUtil", &CLSID_clsPPTUtil, &IID__clsPPTUtil, nullptr, nullptr},
        {"clsXLSUtil", &CLSID_clsXLSUtil, &IID__clsXLSUtil, nullptr, nullptr},
    };
    std::vector<ListedType> listing;
    // The order of the pushes matters, as the test compares by index. clsASP2HTML yields
    // _clsASP2HTML, clsASP2HTML, __clsASP2HTML; clsCommon yields _clsCommon, clsCommon,
    // clsCommon___v0; clsUNCName yields just its interface and coclass.
    for (const Class& c : classes) {
        const std::string name = c.name;
        // The three interfaces that had an earlier version are at 1.1.
        listing.push_back({"_" + name, TKIND_DISPATCH, c.iid, kDualFlags, WORD(c.previous ? 1 : 0)});
        listing.push_back({name, TKIND_COCLASS, c.clsid, TYPEFLAG_FCANCREATE, 0});
        if (c.previous)
            listing.push_back({name + "___v0", TKIND_ALIAS, c.previous, TYPEFLAG_FHIDDEN, 0});
        if (c.events)
            listing.push_back({"__" + name, TKIND_DISPATCH, c.events, kEventFlags, 0});
    }
    // The enumerations close the list. With 13 classes at two entries each, three aliases, three
    // event interfaces and these two, the listing has 26 + 3 + 3 + 2 = 34 entries.
    listing.push_back({"ERegistryClassConstants", TKIND_ENUM, &GUID_ERegistryClassConstants, 0, 0});
    listing.push_back({"ERegistryValueTypes", TKIND_ENUM, &GUID_ERegistryValueTypes, 0, 0});
    return listing;
}

TEST_F(TypeLibraryTest, TheRegisteredLibraryLoadsAndListsEveryTypeWithItsIdentifier)
{
    ITypeLib* library = Library();
    ASSERT_TRUE(library);
    TLIBATTR* attr = NULL;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_ZefTools);
    EXPECT_EQ(attr->lcid, 1033u);
    EXPECT_EQ(attr->syskind, SYS_WIN32);
    EXPECT_EQ(attr->wMajorVerNum, 3);
    EXPECT_EQ(attr->wMinorVerNum, 1);
    library->ReleaseTLibAttr(attr);
    BSTR name = NULL;
    BSTR help = NULL;
    // Index -1 asks for the documentation of the library itself instead of one of its types. No
    // help string is expected, so only the name is freed.
    ASSERT_EQ(library->GetDocumentation(-1, &name, &help, NULL, NULL), S_OK);
    EXPECT_EQ(FromBstr(name), u"ZefTools");
    EXPECT_EQ(help, nullptr);
    SysFreeString(name);

    const std::vector<ListedType> expected = ExpectedListing();
    // A wrong count ends the test here, since the loop below uses positions in the expected list
    // as indexes into the library.
    ASSERT_EQ(library->GetTypeInfoCount(), expected.size());
    for (UINT i = 0; i < expected.size(); ++i) {
        const ListedType& type = expected[i];
        SCOPED_TRACE(type.name);
        ITypeInfo* info = NULL;
        ASSERT_EQ(library->GetTypeInfo(i, &info), S_OK);
        EXPECT_EQ(NameOf(info), Utf16(type.name));
        TYPEKIND kind = TKIND_MAX;
        ASSERT_EQ(library->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, type.kind);
        TYPEATTR* typeAttr = NULL;
        ASSERT_EQ(info->GetTypeAttr(&typeAttr), S_OK);
        EXPECT_EQ(typeAttr->guid, *type.guid);
        EXPECT_EQ(typeAttr->typekind, type.kind);
        EXPECT_EQ(typeAttr->wTypeFlags, type.flags);
        EXPECT_EQ(typeAttr->wMajorVerNum, 1);
        EXPECT_EQ(typeAttr->wMinorVerNum, type.minor);
        // GetContainingTypeLib hands over a reference that must be released. Comparing pointers
        // shows that the type leads back to the same library object it was taken from, at the
        // index it was taken from.
        ITypeLib* container = NULL;
        UINT index = 0;
        ASSERT_EQ(info->GetContainingTypeLib(&container, &index), S_OK);
        EXPECT_EQ(container, library);
        EXPECT_EQ(index, i);
        container->Release();

        // A coclass's default interface, and its default source of events.
        if (type.kind == TKIND_COCLASS) {
            // An event interface stands right after its coclass, so the next entry's name decides.
            // After clsMIFUtilities comes __clsMIFUtilities, so two implemented types are
            // expected; after clsCommon comes clsCommon___v0, so one.
            const bool hasEvents = i + 1 < expected.size() && expected[i + 1].name == "__" + type.name;
            ASSERT_EQ(typeAttr->cImplTypes, hasEvents ? 2 : 1);
            HREFTYPE ref = 0;
            INT flags = 0;
            ASSERT_EQ(info->GetRefTypeOfImplType(0, &ref), S_OK);
            EXPECT_EQ(NameOfReferred(info, ref), Utf16("_" + type.name));
            ASSERT_EQ(info->GetImplTypeFlags(0, &flags), S_OK);
            EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
            if (hasEvents) {
                ASSERT_EQ(info->GetRefTypeOfImplType(1, &ref), S_OK);
                EXPECT_EQ(NameOfReferred(info, ref), Utf16("__" + type.name));
                // The source flag marks an interface that the class calls on its clients instead
                // of implementing itself. Both entries carry the default flag: one is the default
                // for calls in, the other the default for events out.
                ASSERT_EQ(info->GetImplTypeFlags(1, &flags), S_OK);
                EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
            }
        }
        // An alias names its class's current interface.
        if (type.kind == TKIND_ALIAS) {
            EXPECT_EQ(typeAttr->tdescAlias.vt, VT_USERDEFINED);
            // Cuts the five characters of "___v0": clsDOC2RTF___v0 becomes clsDOC2RTF, and the
            // alias must then refer to _clsDOC2RTF.
            const std::string className = type.name.substr(0, type.name.size() - 5);
            EXPECT_EQ(NameOfReferred(info, typeAttr->tdescAlias.hreftype), Utf16("_" + className));
        }
        if (type.kind == TKIND_ENUM) {
            // An enumeration's constants are counted in cVars. Only their number is checked, so
            // adding a constant to either enumeration means changing it here.
            EXPECT_EQ(typeAttr->cVars, type.name == "ERegistryClassConstants" ? 4 : 12);
        }
        // The attributes are read by the coclass, alias and enumeration checks above, so they are
        // given back only now, and to the type info they came from while it is still held.
        info->ReleaseTypeAttr(typeAttr);
        info->Release();
    }
}

// Each event interface has the one event Progress, identifier 1, with its
// 16-bit percentage: by value for the HTML classes, by reference for MIF.
TEST_F(TypeLibraryTest, TheEventInterfacesDescribeProgress)
{
    const struct {
        const GUID* iid;
        const char16_t* parameter;
        VARTYPE type;
    } cases[] = {
        {&DIID___clsASP2HTML, u"iProgress", VT_I2},
        {&DIID___clsHTMLValidate, u"iProgress", VT_I2},
        {&DIID___clsMIFUtilities, u"intProgress", VT_PTR},
    };
    for (const auto& c : cases) {
        ITypeInfo* info = TypeOf(*c.iid);
        ASSERT_TRUE(info);
        const std::u16string name = NameOf(info);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        TYPEATTR* attr = NULL;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->cFuncs, 1);
        info->ReleaseTypeAttr(attr);
        FUNCDESC* desc = NULL;
        ASSERT_EQ(info->GetFuncDesc(0, &desc), S_OK);
        EXPECT_EQ(desc->memid, DISPID_ZEF_PROGRESS);
        ASSERT_EQ(desc->cParams, 1);
        EXPECT_EQ(desc->lprgelemdescParam[0].tdesc.vt, c.type);
        // For a parameter passed by reference, vt says only that it is a pointer, and lptdesc
        // leads to the type pointed at. That field has a meaning for this case alone among the two
        // types in the table, so it is not read for VT_I2.
        if (c.type == VT_PTR) {
            EXPECT_EQ(desc->lprgelemdescParam[0].tdesc.lptdesc->vt, VT_I2);
        }
        info->ReleaseFuncDesc(desc);
        // GetNames fills in the member's own name first and its parameters after it, so an event
        // with one parameter takes both places. The strings are the caller's to free.
        BSTR names[2] = {};
        UINT count = 0;
        ASSERT_EQ(info->GetNames(DISPID_ZEF_PROGRESS, names, 2, &count), S_OK);
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(FromBstr(names[0]), u"Progress");
        EXPECT_EQ(FromBstr(names[1]), c.parameter);
        SysFreeString(names[0]);
        SysFreeString(names[1]);
        info->Release();
    }
}

TEST_F(TypeLibraryTest, OnlyARegisteredVersionLoads)
{
    ITypeLib* library = NULL;
    // An older minor version is served by the newer one; a locale falls back.
    EXPECT_EQ(LoadRegTypeLib(LIBID_ZefTools, 3, 0, 0, &library), S_OK);
    // A successful load hands over a reference. It is released at once because the same variable
    // receives the later loads.
    if (library)
        library->Release();
    EXPECT_EQ(LoadRegTypeLib(LIBID_ZefTools, 3, 2, 1033, &library), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(LoadRegTypeLib(LIBID_ZefTools, 2, 1, 1033, &library), TYPE_E_LIBNOTREGISTERED);
    // After this, the request that Library() makes with success in the other tests has to fail.
    ASSERT_EQ(RunZefRegsvr("/u"), 0);
    EXPECT_EQ(LoadRegTypeLib(LIBID_ZefTools, 3, 1, 1033, &library), TYPE_E_LIBNOTREGISTERED);
    // The variable held the address of the library released above, so null shows that a failed
    // load clears its output and leaves no stale pointer behind.
    EXPECT_EQ(library, nullptr);
    // A file that does not load, and a library that carries no type library.
    const std::string text = FreshPath("not-a-library.so");
    WriteBytes(text, "text");
    for (const std::string& path : {text, std::string(K63OFFICEHOST_LIBRARY)}) {
        const std::u16string name = U(path);
        EXPECT_EQ(LoadTypeLib(name.c_str(), &library), TYPE_E_CANTLOADLIBRARY) << path;
    }
}

// ---- calls at a member's place in the dual interface ---------------------

// Calls the function at that entry of the interface's table of functions, as
// a client compiled against the interface does: the object first.
template <class... Args>
HRESULT CallAtEntry(IUnknown* object, size_t entry, Args... args)
{
    using Function = HRESULT (*)(IUnknown*, Args...);
    // An interface pointer points at an object whose first word is the address of its table, so
    // one dereference gives the array of functions. The signature is built from the types of the
    // arguments passed, and nothing checks it against the real member: callers must pass exactly
    // the types that the member takes.
    void** functions = *reinterpret_cast<void***>(object);
    return reinterpret_cast<Function>(functions[entry])(object, args...);
}

// A 32-bit result with a guard after it: a member that wrote more than its
// 32 bits would show in the guard.
struct GuardedLong {
    LONG value = 0;
    // Two LONGs lie next to each other without padding, so an eight-byte write through the address
    // of value lands here. Widening a 32-bit result would leave 0 or 0xFFFFFFFF in the upper half,
    // and neither equals this pattern.
    LONG guard = 0x5A5A5A5A;
};

using SlotCall = std::function<HRESULT(IUnknown*, size_t, VARIANT&)>;

// The member writes a bare string, not a VARIANT, so vt is set by hand. The test later compares it
// with the vt that Invoke reported for the same member.
SlotCall TextResult()
{
    return [](IUnknown* object, size_t entry, VARIANT& result) {
        result.vt = VT_BSTR;
        return CallAtEntry(object, entry, &result.bstrVal);
    };
}

// Serves both VT_I2 and VT_BOOL: iVal and boolVal occupy the same 16 bits of the VARIANT's union,
// so one address fits both and vt tells them apart.
SlotCall ShortResult(VARTYPE vt)
{
    return [vt](IUnknown* object, size_t entry, VARIANT& result) {
        result.vt = vt;
        return CallAtEntry(object, entry, &result.iVal);
    };
}

// The result is taken in a GuardedLong and then copied, because a write past lVal inside the
// VARIANT would land in the rest of the union unnoticed.
SlotCall LongResult()
{
    return [](IUnknown* object, size_t entry, VARIANT& result) {
        GuardedLong value;
        const HRESULT hr = CallAtEntry(object, entry, &value.value);
        EXPECT_EQ(value.guard, 0x5A5A5A5A) << "a 32-bit result was overrun";
        result.vt = VT_I4;
        result.lVal = value.value;
        return hr;
    };
}

// One member of one class, to be called in two ways on the same object. The values in arguments,
// which go to Invoke, and those that atSlot passes in raw form must be kept equal by hand, or the
// two results are not comparable.
struct SlotCase {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    const char16_t* member;
    INVOKEKIND kind;
    std::function<void(IDispatch*)> prepare; // through Invoke
    // A function and not a ready list, so the VARIANTs and any strings in them are made at the
    // time of the call, not while the table is built.
    std::function<std::vector<VARIANT>()> arguments;
    SlotCall atSlot;
    bool sameFolderOnly = false; // a new name on every call
};

std::vector<VARIANT> NoArguments()
{
    return {};
}

// The value is produced anew whenever the step runs. A failed ASSERT leaves only the lambda, so a
// refused put is recorded and the calling test goes on.
std::function<void(IDispatch*)> Putting(DISPID dispid, std::function<VARIANT()> value)
{
    return [dispid, value](IDispatch* object) { ASSERT_EQ(Put(object, dispid, value()), S_OK); };
}

// Stands in for a missing preparation, since calling an empty std::function would throw.
void Nothing(IDispatch*) {}

// One member for each of the 13 classes. Where a property is put first, its value is chosen to
// show: with ChunkSize at 1234, a call that reached a wrong entry and left the result at 0 would
// differ from what Invoke returns.
std::vector<SlotCase> SlotCases()
{
    return {
        {"clsASP2HTML", &CLSID_clsASP2HTML, &IID__clsASP2HTML, u"ASP2HTML", INVOKE_FUNC, Nothing, NoArguments,
         LongResult()},
        {"clsHTMLValidate", &CLSID_clsHTMLValidate, &IID__clsHTMLValidate, u"HTMLValidate", INVOKE_FUNC, Nothing,
         NoArguments, LongResult()},
        {"clsMIFUtilities", &CLSID_clsMIFUtilities, &IID__clsMIFUtilities, u"SplitOptions", INVOKE_PROPERTYGET,
         Putting(DISPID_MIF_SPLITOPTIONS, [] { return Short(3); }), NoArguments, ShortResult(VT_I2)},
        {"clsCommon", &CLSID_clsCommon, &IID__clsCommon, u"strParseFileName", INVOKE_FUNC, Nothing,
         [] { return std::vector<VARIANT>{Text(u"C:\\work\\deck.ppt"), Short(1)}; },
         [](IUnknown* object, size_t entry, VARIANT& result) {
             // At its entry the member takes the name and the component by reference, so the
             // addresses of a BSTR and a short are passed. The variable byReference exists to have
             // such an address, and name stays in scope until the call is over.
             TempBstr name(u"C:\\work\\deck.ppt");
             BSTR byReference = name;
             short component = 1;
             result.vt = VT_BSTR;
             return CallAtEntry(object, entry, &byReference, &component, &result.bstrVal);
         }},
        {"clsGetTempFileName", &CLSID_clsGetTempFileName, &IID__clsGetTempFileName, u"Filename", INVOKE_PROPERTYGET,
         Nothing, NoArguments, TextResult(), true},
        {"clsRetrieveFile", &CLSID_clsRetrieveFile, &IID__clsRetrieveFile, u"ChunkSize", INVOKE_PROPERTYGET,
         Putting(DISPID_RETRIEVE_CHUNKSIZE, [] { return Long(1234); }), NoArguments, LongResult()},
        {"clsUNCName", &CLSID_clsUNCName, &IID__clsUNCName, u"UseShare", INVOKE_PROPERTYGET,
         Putting(DISPID_UNC_USESHARE, [] { return Bool(true); }), NoArguments, ShortResult(VT_BOOL)},
        {"clsLanguages", &CLSID_clsLanguages, &IID__clsLanguages, u"LanguageCodePage", INVOKE_FUNC, Nothing,
         [] { return std::vector<VARIANT>{Long(0)}; },
         [](IUnknown* object, size_t entry, VARIANT& result) {
             // The index goes by reference as well, and its initial 0 matches the Long(0) given to
             // Invoke. Only the guard of page is checked, as index is input.
             GuardedLong index;
             GuardedLong page;
             const HRESULT hr = CallAtEntry(object, entry, &index.value, &page.value);
             EXPECT_EQ(page.guard, 0x5A5A5A5A) << "a 32-bit result was overrun";
             result.vt = VT_I4;
             result.lVal = page.value;
             return hr;
         }},
        {"cRegistry", &CLSID_cRegistry, &IID__cRegistry, u"ValueType", INVOKE_PROPERTYGET,
         Putting(DISPID_REG_VALUETYPE, [] { return Long(zefREG_DWORD); }), NoArguments, LongResult()},
        {"clsRTFUtil", &CLSID_clsRTFUtil, &IID__clsRTFUtil, u"RTFFile", INVOKE_PROPERTYGET,
         Putting(DISPID_RTF_RTFFILE, [] { return Text(u"C:\\docs\\a.rtf"); }), NoArguments, TextResult()},
        {"clsDOC2RTF", &CLSID_clsDOC2RTF, &IID__clsDOC2RTF, u"DOC2RTF", INVOKE_FUNC, Nothing, NoArguments,
         LongResult()},
        {"clsPPTUtil", &CLSID_clsPPTUtil, &IID__clsPPTUtil, u"XMLFile", INVOKE_PROPERTYGET,
         Putting(DISPID_OFFICE_DOCUMENTFILE, [] { return Text(u"C:\\work\\deck.ppt"); }), NoArguments, TextResult()},
        {"clsXLSUtil", &CLSID_clsXLSUtil, &IID__clsXLSUtil, u"XMLFile", INVOKE_PROPERTYGET,
         Putting(DISPID_OFFICE_DOCUMENTFILE, [] { return Text(u"C:\\work\\book.xls"); }), NoArguments, TextResult()},
    };
}

// The entry of the member of that name and kind in the interface's
// description, after checking that every member's entry follows the seven
// of the dispatch base in the description's order.
size_t EntryOf(ITypeInfo* info, const std::u16string& member, INVOKEKIND kind)
{
    TYPEATTR* attr = NULL;
    EXPECT_EQ(info->GetTypeAttr(&attr), S_OK);
    const WORD functions = attr->cFuncs;
    // The seven are IUnknown's three functions and IDispatch's four. With 8-byte pointers the
    // first member lies at byte 56, which is entry 7, and the third at byte 72, which is entry 9.
    EXPECT_EQ(attr->cbSizeVft, (7 + functions) * sizeof(void*));
    info->ReleaseTypeAttr(attr);
    // Zero remains when no member matches. It cannot be mistaken for a find, because entries of
    // described members start at 7.
    size_t entry = 0;
    for (UINT i = 0; i < functions; ++i) {
        FUNCDESC* desc = NULL;
        EXPECT_EQ(info->GetFuncDesc(i, &desc), S_OK);
        EXPECT_EQ(desc->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));
        // The kind is compared too, since the get and the put of a property share a name and an
        // identifier but have an entry each.
        if (NameOf(info, desc->memid) == member && desc->invkind == kind)
            entry = desc->oVft / sizeof(void*);
        info->ReleaseFuncDesc(desc);
    }
    return entry;
}

// Cuts each path at its last separator of either kind, so /t/a.TMP and /t/b.TMP both become /t. A
// path without a separator is kept whole, because substr with npos takes everything.
bool SameFolder(const std::u16string& a, const std::u16string& b)
{
    return a.substr(0, a.find_last_of(u"/\\")) == b.substr(0, b.find_last_of(u"/\\"));
}

TEST_F(TypeLibraryTest, EveryClassAnswersAMemberAtItsEntryInTheDualInterfaceAsThroughInvoke)
{
    for (const SlotCase& c : SlotCases()) {
        SCOPED_TRACE(c.name);
        ITypeInfo* info = TypeOf(*c.iid);
        ASSERT_TRUE(info);
        // The entry is read from the type library and then used on a live object, so a description
        // that disagrees with the real table of functions shows up as a wrong result.
        const size_t entry = EntryOf(info, c.member, c.kind);
        info->Release();
        ASSERT_GE(entry, 7u);

        IDispatch* object = NULL;
        ASSERT_EQ(CoCreateInstance(*c.clsid, NULL, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&object)),
                  S_OK);
        c.prepare(object);
        // GetIDsOfNames takes pointers to writable characters, hence the copy. The identifier is
        // looked up by name, as a late-bound client would do it.
        std::u16string memberName(c.member);
        LPOLESTR names = memberName.data();
        DISPID dispid = DISPID_UNKNOWN;
        ASSERT_EQ(object->GetIDsOfNames(IID_NULL, &names, 1, 0, &dispid), S_OK);
        Var invoked;
        // The cast works because INVOKE_FUNC and INVOKE_PROPERTYGET have the same values, 1 and 2,
        // as the DISPATCH_ flags that Invoke expects.
        ASSERT_EQ(Call(object, dispid, static_cast<WORD>(c.kind), c.arguments(), &invoked), S_OK);

        IUnknown* dual = NULL;
        // The entry counts in the table of this interface, so the pointer must be the one obtained
        // for its identifier; at the same place another interface may have a different function.
        ASSERT_EQ(object->QueryInterface(*c.iid, reinterpret_cast<void**>(&dual)), S_OK);
        Var called;
        EXPECT_EQ(c.atSlot(dual, entry, called), S_OK);
        dual->Release();
        object->Release();

        // The branches below choose the union member by called.vt and read it from both results,
        // so differing types must end the test first.
        ASSERT_EQ(called.vt, invoked.vt);
        if (called.vt == VT_BSTR) {
            const std::u16string atSlot = FromBstr(called.bstrVal);
            const std::u16string throughInvoke = FromBstr(invoked.bstrVal);
            // Two empty strings would compare as equal, so a text must also have something in it.
            EXPECT_FALSE(atSlot.empty());
            if (c.sameFolderOnly) {
                EXPECT_TRUE(SameFolder(atSlot, throughInvoke)) << std::string(atSlot.begin(), atSlot.end());
                // Each name handed out was created as an empty file.
                std::remove(std::string(atSlot.begin(), atSlot.end()).c_str());
                std::remove(std::string(throughInvoke.begin(), throughInvoke.end()).c_str());
            } else {
                EXPECT_EQ(atSlot, throughInvoke);
            }
        } else if (called.vt == VT_I4) {
            EXPECT_EQ(called.lVal, invoked.lVal);
        } else {
            // What remains is VT_I2 and VT_BOOL, both held in 16 bits.
            EXPECT_EQ(called.iVal, invoked.iVal);
        }
    }
}

// Clients built against version 1.0 ask for its identifier: they receive the
// current interface, whose members sit where they did.
TEST_F(TypeLibraryTest, AnEarlierInterfaceIdentifierIsAnsweredWithTheCurrentInterface)
{
    // These are the classes that have a previous identifier in ExpectedListing; the two tables
    // have to agree.
    const struct {
        const CLSID* clsid;
        const IID* current;
        const IID* previous;
    } cases[] = {
        {&CLSID_clsCommon, &IID__clsCommon, &IID__clsCommon_v0},
        {&CLSID_clsRetrieveFile, &IID__clsRetrieveFile, &IID__clsRetrieveFile_v0},
        {&CLSID_clsDOC2RTF, &IID__clsDOC2RTF, &IID__clsDOC2RTF_v0},
    };
    for (const auto& c : cases) {
        ITypeInfo* alias = TypeOf(*c.previous);
        ASSERT_TRUE(alias);
        TYPEATTR* attr = NULL;
        ASSERT_EQ(alias->GetTypeAttr(&attr), S_OK);
        ASSERT_EQ(attr->typekind, TKIND_ALIAS);
        ITypeInfo* described = NULL;
        // An HREFTYPE has a meaning only to the type info that gave it out, so it is resolved
        // through the alias before the alias is released.
        ASSERT_EQ(alias->GetRefTypeInfo(attr->tdescAlias.hreftype, &described), S_OK);
        alias->ReleaseTypeAttr(attr);
        alias->Release();
        TYPEATTR* interfaceAttr = NULL;
        ASSERT_EQ(described->GetTypeAttr(&interfaceAttr), S_OK);
        EXPECT_EQ(interfaceAttr->guid, *c.current);
        described->ReleaseTypeAttr(interfaceAttr);

        IUnknown* object = NULL;
        ASSERT_EQ(CoCreateInstance(*c.clsid, NULL, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  S_OK);
        IUnknown* older = NULL;
        IUnknown* newer = NULL;
        ASSERT_EQ(object->QueryInterface(*c.previous, reinterpret_cast<void**>(&older)), S_OK);
        ASSERT_EQ(object->QueryInterface(*c.current, reinterpret_cast<void**>(&newer)), S_OK);
        // Equal pointers mean one and the same table of functions, which is why an entry found in
        // the current description may be used below on the older pointer.
        EXPECT_EQ(older, newer);
        // clsCommon's strParseFileName, called at its entry through the older identifier.
        if (*c.clsid == CLSID_clsCommon) {
            const size_t entry = EntryOf(described, u"strParseFileName", INVOKE_FUNC);
            TempBstr name(u"C:\\work\\deck.ppt");
            BSTR byReference = name;
            // Component 2 is expected to give the extension without its dot, where the table in
            // SlotCases asks for component 1 of the same path.
            short component = 2;
            BSTR extension = NULL;
            EXPECT_EQ(CallAtEntry(older, entry, &byReference, &component, &extension), S_OK);
            EXPECT_EQ(FromBstr(extension), u"ppt");
            SysFreeString(extension);
        }
        described->Release();
        older->Release();
        newer->Release();
        object->Release();
    }
}

} // namespace
