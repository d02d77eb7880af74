// DllRegisterServer and DllUnregisterServer leave the registry as clients
// and the registration tools expect it.
#include "server_fixture.h"

#include <dlfcn.h>

#include "win/registry.h"

namespace {

using namespace servertest;

// The braced form has 32 hex digits, 4 hyphens and 2 braces, 38 characters, and the terminating
// zero makes 39.
std::string GuidText(REFGUID guid)
{
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return Narrow(text);
}

// The path is relative to HKEY_CLASSES_ROOT, the root that both helpers below open.
const std::string kClassKey = "CLSID\\" + GuidText(CLSID_K63TMObj);

// Any failure to open the key counts as its absence, whatever the error code.
bool KeyExists(const std::string& key)
{
    HKEY handle = NULL;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// With name left NULL this reads the key's default value. An absent key and an absent value both
// give "<missing>", so a comparison fails with readable text.
std::string Value(const std::string& key, const char* name = NULL)
{
    HKEY handle = NULL;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "<missing>";
    // The initialiser zeroes the whole buffer, so text shorter than it is terminated even if the
    // stored value has no zero of its own.
    char buffer[4096] = "";
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(handle, name, NULL, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    return rc == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
}

// Both halves are in one test because the second needs the keys that the first has just written.
TEST(Registration, RegisterAndUnregisterLeaveTheKeysOfTheServer)
{
    ASSERT_EQ(RunRegsvr(""), 0);
    EXPECT_EQ(Value("K63TMObj.K63TMObj.1"), "K63TMObj Class");
    EXPECT_EQ(Value("K63TMObj.K63TMObj.1\\CLSID"), GuidText(CLSID_K63TMObj));
    EXPECT_EQ(Value("K63TMObj.K63TMObj"), "K63TMObj Class");
    EXPECT_EQ(Value("K63TMObj.K63TMObj\\CurVer"), "K63TMObj.K63TMObj.1");
    EXPECT_EQ(Value(kClassKey), "K63TMObj Class");
    EXPECT_EQ(Value(kClassKey + "\\ProgID"), "K63TMObj.K63TMObj.1");
    EXPECT_EQ(Value(kClassKey + "\\VersionIndependentProgID"), "K63TMObj.K63TMObj");
    EXPECT_TRUE(KeyExists(kClassKey + "\\Programmable"));
    // Only a part of the path is compared, since the directory depends on where the library was
    // built.
    EXPECT_NE(Value(kClassKey + "\\InprocServer32").find("K63TM"), std::string::npos);
    EXPECT_EQ(Value(kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_FALSE(KeyExists(kClassKey + "\\TypeLib")) << "the type library is registered on its own";
    const std::string typeLib = "TypeLib\\" + GuidText(LIBID_K63TMLib) + "\\1.0";
    EXPECT_EQ(Value(typeLib), "K63TM 1.0 Type Library");

    ASSERT_EQ(RunRegsvr("/u"), 0);
    EXPECT_FALSE(KeyExists("K63TMObj.K63TMObj.1"));
    EXPECT_FALSE(KeyExists("K63TMObj.K63TMObj"));
    EXPECT_FALSE(KeyExists(kClassKey));
    // Unregistering must remove the class's own key and leave the parent, which every other
    // registered class shares.
    EXPECT_TRUE(KeyExists("CLSID"));
    EXPECT_EQ(Value(typeLib), "K63TM 1.0 Type Library") << "the type library stays";
}

TEST(Registration, TheFourEntryPointsLeaveTheLibrary)
{
    // RTLD_NOW resolves all undefined symbols at once, so a missing one fails here with its
    // dlerror text. The entry points are then looked up through this handle, as a loader would
    // find them.
    void* library = dlopen(K63TM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* entry : {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(dlsym(library, entry), nullptr) << entry;
    dlclose(library);
}

} // namespace
