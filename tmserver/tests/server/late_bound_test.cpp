// A client that knows only the ProgID and the dispatch identifiers: it
// creates the object, makes a memory, closes and opens it again, and reads
// the object's state, all late-bound.
#include "server_fixture.h"

#include <dlfcn.h>

#include "tmserver/tmoptions.h"

namespace {

using namespace servertest;

using LateBoundTest = ServerTest;

// Looks up names through GetIDsOfNames and then calls identifiers without a name, so both halves
// of late binding are covered: the names that must resolve and the numbers that must be refused.
TEST_F(LateBoundTest, NamesResolveToTheirDispatchIdentifiers)
{
    IDispatch* tm = CreateObject();
    ASSERT_NE(tm, nullptr);
    // The whole interface table: names and DISPIDs are the contract.
    const char* const names[] = {
        "Open", "Create", "Close", "Update", "SetUsed", "Delete", NULL, "IsOpen", "IsEmpty", "DoRecordsExist",
        "IsReadOnly", "IsLanguageIndexed", "GetFirstLanguage", "GetNextLanguage", "CreateIndex", "DeleteIndex", NULL,
        "GetFirstFRUSegment", "GetNextFRUSegment", "GetSourcesInOrderOfFOU", "GetFirstIndexMatch",
        "GetNextIndexMatch", "GetIndexMatchTranslation", "GetTranslationStringByID", "SelectTranslations",
        "GetSelectedTranslation", "SelectDuplicates", "GetSelectedDuplicate", "GetPassword", "SetPassword",
        "GetDefaultLanguages", "SetDefaultLanguages", "AddFilter", "DeleteFilter", "IsExistingFilter", "GetFilter",
        "UpdateFilter", "PrepareExport", "ExportCopy", "Export", "ExportSimple", "PrepareImport", "ImportCopy",
        "SetOptions", "GetOptions", "GetLastError", "ReleaseUpdateControl", "ChangeLanguage", "CompactDatabase"};
    // The expected DISPID is the position in the table plus one: "Open" at index 0 is 1 and
    // "CompactDatabase" at index 48 is 49. A NULL holds the place of 7 and 17, so dropping one
    // would shift every name after it. The loop bound has to match the table's length.
    for (DISPID expected = 1; expected <= 49; ++expected) {
        const char* name = names[expected - 1];
        if (name == NULL)
            continue;
        // GetIDsOfNames takes pointers to writable wide strings, so the name is copied into a
        // buffer that lives through the call.
        std::u16string wide = Wide(name);
        LPOLESTR text = wide.data();
        // Starts at 0, which is no expected value, so a call that leaves it untouched fails the
        // comparison.
        DISPID dispid = 0;
        EXPECT_EQ(tm->GetIDsOfNames(IID_NULL, &text, 1, 0, &dispid), S_OK) << name;
        EXPECT_EQ(dispid, expected) << name;
    }
    std::u16string lower = u"open";
    LPOLESTR text = lower.data();
    DISPID dispid = 0;
    EXPECT_EQ(tm->GetIDsOfNames(IID_NULL, &text, 1, 0, &dispid), S_OK);
    EXPECT_EQ(dispid, 1) << "names ignore case";
    // 7 and 17 are the NULL places of the table, and 50 is the first number past its end.
    for (DISPID unassigned : {7, 17, 50})
        EXPECT_EQ(Call(tm, unassigned), DISP_E_MEMBERNOTFOUND) << unassigned;
}

// The order of the calls matters: Open needs the file that Create left behind, and the last Create
// fails because that file exists.
TEST_F(LateBoundTest, CreateCloseOpenAndReadTheState)
{
    IDispatch* tm = CreateObject();
    ASSERT_NE(tm, nullptr);
    const Arg path = Arg::Text(FreshPath("late"));
    const Arg boxesOff = Arg::Long(TMOPT_NO_MESSAGES);
    // Starts at -1, so the first IsOpen must really write its 0.
    LONG value = -1;

    EXPECT_EQ(Call(tm, DISPID_TM_ISOPEN, {}, &value), S_OK);
    EXPECT_EQ(value, 0);
    // Set before there is any memory and read back after Create, Close and Open: the options
    // belong to the object, not to the open memory.
    EXPECT_EQ(Call(tm, DISPID_TM_SETOPTIONS, {&boxesOff}), S_OK);
    EXPECT_EQ(Call(tm, DISPID_TM_CREATE, {&path}, &value), S_OK);
    // For Create and Open, 0 is success and 1 a failure, the reverse of Update, which returns 0
    // when nothing was stored.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Call(tm, DISPID_TM_CLOSE), S_OK);
    EXPECT_EQ(Call(tm, DISPID_TM_ISOPEN, {}, &value), S_OK);
    EXPECT_EQ(value, 0);

    EXPECT_EQ(Call(tm, DISPID_TM_OPEN, {&path}, &value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Call(tm, DISPID_TM_ISOPEN, {}, &value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Call(tm, DISPID_TM_ISREADONLY, {}, &value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Call(tm, DISPID_TM_GETOPTIONS, {}, &value), S_OK);
    EXPECT_EQ(value, TMOPT_NO_MESSAGES);
    // No call so far has failed, so there is no error text to read.
    EXPECT_EQ(LastError(tm), "<null>");

    // Failures travel in the result and the last error, never the HRESULT.
    EXPECT_EQ(Call(tm, DISPID_TM_CREATE, {&path}, &value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(LastError(tm), "Translation memory not created : File already exists");
}

// The object is fresh and neither Create nor Open has been called, yet the calls still return S_OK
// and report through their results.
TEST_F(LateBoundTest, StoringWithoutAMemoryFailsAndSaysWhy)
{
    IDispatch* tm = CreateObject();
    ASSERT_NE(tm, nullptr);
    const Arg text = Arg::Text("Hello");
    const Arg lang = Arg::Text("EN-US");
    const Arg none = Arg::Text("");
    const Arg flags = Arg::Long(0);
    LONG value = -1;
    // The same arguments serve as source and translation, and as both flags; the call only reads
    // them.
    EXPECT_EQ(Call(tm, DISPID_TM_UPDATE, {&text, &lang, &text, &lang, &none, &none, &flags, &flags}, &value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(LastError(tm).empty());

    const Arg match = Arg::OutText();
    const Arg id = Arg::OutLong();
    // With no search before it, the call ends like a finished retrieval: id 0 and no text. One
    // output argument stands for both the id and the word count, so both must come back as 0.
    EXPECT_EQ(Call(tm, DISPID_TM_GETNEXTINDEXMATCH, {&id, &id, &match}), S_OK);
    EXPECT_EQ(match.TextValue(), "<null>");
    EXPECT_EQ(id.LongValue(), 0);
}

TEST_F(LateBoundTest, LibraryUnloadsOnlyWithoutObjects)
{
    IDispatch* tm = CreateObject();
    ASSERT_NE(tm, nullptr);
    // RTLD_NOLOAD returns a handle only if the library is already in the process. The handle also
    // holds a reference, which keeps the function pointer below valid after the objects are gone,
    // until dlclose.
    void* library = dlopen(K63TM_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "CoCreateInstance loaded it";
    auto canUnloadNow = reinterpret_cast<HRESULT (*)()>(dlsym(library, "DllCanUnloadNow"));
    ASSERT_NE(canUnloadNow, nullptr);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ReleaseObjects();
    // The call only asks whether unloading is possible; the library stays loaded, so a second
    // object can be created in it.
    EXPECT_EQ(canUnloadNow(), S_OK);

    // The database engine ended with the last object; a new one starts it.
    IDispatch* again = CreateObject();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    const Arg path = Arg::Text(FreshPath("again"));
    LONG value = -1;
    // Creating a memory needs the database engine, so this shows that it runs again after its end,
    // not merely that an object can be made.
    EXPECT_EQ(Call(again, DISPID_TM_CREATE, {&path}, &value), S_OK);
    EXPECT_EQ(value, 0);
    dlclose(library);
}

} // namespace
