/*
 * Checks the registry keys that registering the sample server writes and removes, reached through
 * the k63regsvr process, through entry points called in a loaded library and through the
 * registration functions themselves. ExpectRegistered and ExpectUnregistered describe the two
 * states that the server tests compare against. Registrations outlast a single test, so tests that
 * need a clean start or leave a clean end unregister explicitly. One further test follows the
 * server library from loading to unloading.
 */
#include <dlfcn.h>

#include "sample_server_fixture.h"
#include "com/registration.h"
#include "win/registry.h"

namespace {

using comtest::ClassesKeyExists;
using comtest::ClassesValue;
using comtest::GuidText;

const std::u16string kClassKey = u"CLSID\\" + GuidText(CLSID_Sample);

// The sample server loaded by hand, for its entry points.
class LoadedSample {
public:
    // RTLD_NOW makes an unresolved symbol fail here instead of at the first call, and RTLD_LOCAL
    // keeps the server's symbols from being used to resolve those of other libraries. The handle
    // is null when loading fails.
    LoadedSample() : m_handle(dlopen(K63_SAMPLE_SERVER, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedSample()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    // A copy would close the same handle a second time.
    LoadedSample(const LoadedSample&) = delete;
    LoadedSample& operator=(const LoadedSample&) = delete;

    // Fits entry points that take no arguments and return an HRESULT, as DllRegisterServer and
    // DllUnregisterServer do. A name the library does not export gives E_NOTIMPL.
    HRESULT Call(const char* entry) const
    {
        auto function = reinterpret_cast<LPFNREGISTERSERVER>(dlsym(m_handle, entry));
        return function ? function() : E_NOTIMPL;
    }

private:
    void* m_handle;
};

// The keys point both ways: the versioned ProgID leads to the class id and the class key leads
// back to it, while the ProgID without a version reaches the class through CurVer.
void ExpectRegistered()
{
    EXPECT_EQ(ClassesValue(u"K63ComTest.Sample.1"), u"Sample Class");
    EXPECT_EQ(ClassesValue(u"K63ComTest.Sample.1\\CLSID"), GuidText(CLSID_Sample));
    EXPECT_EQ(ClassesValue(u"K63ComTest.Sample\\CurVer"), u"K63ComTest.Sample.1");
    EXPECT_EQ(ClassesValue(kClassKey), u"Sample Class");
    EXPECT_EQ(ClassesValue(kClassKey + u"\\ProgID"), u"K63ComTest.Sample.1");
    EXPECT_EQ(ClassesValue(kClassKey + u"\\VersionIndependentProgID"), u"K63ComTest.Sample");
    // The path is compared in resolved form, since K63_SAMPLE_SERVER may be relative or pass
    // through a symbolic link.
    EXPECT_EQ(ClassesValue(kClassKey + u"\\InprocServer32"), comtest::SampleServerPath());
    EXPECT_EQ(ClassesValue(kClassKey + u"\\InprocServer32", u"ThreadingModel"), u"Apartment");
    EXPECT_EQ(ClassesValue(kClassKey + u"\\TypeLib"), GuidText(LIBID_SampleLib));
}

void ExpectUnregistered()
{
    EXPECT_FALSE(ClassesKeyExists(kClassKey));
    // Only the CLSID subkey is checked here, because the ProgID key itself rightly stays when
    // someone else has put a subkey under it.
    EXPECT_FALSE(ClassesKeyExists(u"K63ComTest.Sample.1\\CLSID"));
    EXPECT_FALSE(ClassesKeyExists(u"K63ComTest.Sample"));
    EXPECT_TRUE(ClassesKeyExists(u"CLSID")) << "the CLSID key itself stays";
}

TEST(ServerRegistration, RegsvrWritesTheClassKeys)
{
    ASSERT_EQ(comtest::RunRegsvr(""), 0);
    ExpectRegistered();

    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(u"K63ComTest.Sample.1", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Sample);
    EXPECT_EQ(CLSIDFromProgID(u"K63ComTest.Sample", &clsid), S_OK) << "through CurVer";
    EXPECT_EQ(clsid, CLSID_Sample);
    LPOLESTR progId = NULL;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_Sample, &progId), S_OK);
    EXPECT_EQ(std::u16string(progId), u"K63ComTest.Sample.1");
    // The string comes from the COM task allocator, so the caller frees it with CoTaskMemFree.
    CoTaskMemFree(progId);

    ASSERT_EQ(comtest::RunRegsvr("/u"), 0);
    ExpectUnregistered();
}

TEST(ServerRegistration, UnregisterRemovesExactlyItsOwnKeys)
{
    comtest::ComThread com;
    // Declared after com, so the library is closed before the COM thread object is destroyed.
    LoadedSample server;
    ASSERT_EQ(server.Call("DllRegisterServer"), S_OK);
    ExpectRegistered();
    // Keys that others put beside ours.
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, u"K63ComTest.Sample.1\\Insertable", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{00000000-0000-0000-0000-0000000000AA}", &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_EQ(server.Call("DllUnregisterServer"), S_OK);
    ExpectUnregistered();
    // The foreign subkey survives, and so does the ProgID key above it, although the server's own
    // CLSID subkey is gone.
    EXPECT_TRUE(ClassesKeyExists(u"K63ComTest.Sample.1\\Insertable"));
    EXPECT_TRUE(ClassesKeyExists(u"CLSID\\{00000000-0000-0000-0000-0000000000AA}"));

    CLSID clsid;
    // The ProgID key still exists at this point, but without its CLSID subkey it no longer names a
    // class.
    EXPECT_EQ(CLSIDFromProgID(u"K63ComTest.Sample.1", &clsid), CO_E_CLASSSTRING);
    IUnknown* object = NULL;
    EXPECT_EQ(CoCreateInstance(CLSID_Sample, NULL, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    // The subkey goes before its parent, as RegDeleteKeyW is documented not to delete a key that
    // has subkeys. Without this cleanup the keys would be left for later tests.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, u"K63ComTest.Sample.1\\Insertable");
    RegDeleteKeyW(HKEY_CLASSES_ROOT, u"K63ComTest.Sample.1");
    RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{00000000-0000-0000-0000-0000000000AA}");
}

TEST(ServerRegistration, TypeLibraryKeysComeAndGoTogether)
{
    const InterfaceRegistration interfaces[] = {{&IID_ISample, "ISample"}};
    // The numbers show up in the key names: 1 and 0 become the version key "1.0", and the language
    // 0x0409 becomes "409", in hexadecimal without the leading zero.
    const TypeLibRegistration library = {&LIBID_SampleLib, 1, 0, 0x0409, "Sample 1.0 Type Library", interfaces, 1};
    ASSERT_EQ(RegisterTypeLibrary(library, "/opt/k63/lib/libsample.so"), S_OK);
    const std::u16string version = u"TypeLib\\" + GuidText(LIBID_SampleLib) + u"\\1.0";
    const std::u16string iface = u"Interface\\" + GuidText(IID_ISample);
    EXPECT_EQ(ClassesValue(version), u"Sample 1.0 Type Library");
    EXPECT_EQ(ClassesValue(version + u"\\409\\win32"), u"/opt/k63/lib/libsample.so");
    // HELPDIR is the library's path without its last component.
    EXPECT_EQ(ClassesValue(version + u"\\HELPDIR"), u"/opt/k63/lib");
    EXPECT_EQ(ClassesValue(iface), u"ISample");
    EXPECT_EQ(ClassesValue(iface + u"\\TypeLib"), GuidText(LIBID_SampleLib));
    EXPECT_EQ(ClassesValue(iface + u"\\ProxyStubClsid32"), u"{00020424-0000-0000-C000-000000000046}");

    ASSERT_EQ(UnregisterTypeLibrary(library), S_OK);
    // The key of the whole library is gone, not just its 1.0 subkey.
    EXPECT_FALSE(ClassesKeyExists(u"TypeLib\\" + GuidText(LIBID_SampleLib)));
    EXPECT_FALSE(ClassesKeyExists(iface));
}

TEST(ServerRegistration, RegsvrReportsWhatWentWrong)
{
    // Each failure has its own exit code: 3 for a path that does not exist, 4 for a missing entry
    // point, 1 for the switch /x. None of them can be mistaken for the -1 that RunRegsvr returns
    // when the tool did not exit normally.
    EXPECT_EQ(comtest::RunRegsvr("", "/nonexistent/library.so"), 3);
    EXPECT_EQ(comtest::RunRegsvr("", K63_COM_LIBRARY), 4) << "a library without DllRegisterServer";
    EXPECT_EQ(comtest::RunRegsvr("/x"), 1);
}

TEST(ServerRegistration, ObjectsKeepTheServerLoadedUntilReleased)
{
    ASSERT_EQ(comtest::RunRegsvr(""), 0);
    comtest::ComThread com;
    // Drops servers that earlier tests left loaded but unused, so that the steps below start from
    // a known state.
    CoFreeUnusedLibraries();
    IDispatch* sample = NULL;
    ASSERT_EQ(CoCreateInstance(CLSID_Sample, NULL, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&sample)),
              S_OK);
    auto canUnload = [] {
        // RTLD_NOLOAD gives a handle only if the library is already loaded, so the probe never
        // loads it. A successful dlopen still adds a reference, and without the dlclose below the
        // probe itself would keep the server in memory.
        void* handle = dlopen(K63_SAMPLE_SERVER, RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return E_FAIL; // not loaded at all
        auto function = reinterpret_cast<LPFNCANUNLOADNOW>(dlsym(handle, "DllCanUnloadNow"));
        const HRESULT hr = function();
        dlclose(handle);
        return hr;
    };
    EXPECT_EQ(canUnload(), S_FALSE);
    CoFreeUnusedLibraries();
    EXPECT_EQ(canUnload(), S_FALSE) << "still loaded: an object lives";
    sample->Release();
    // Releasing the last object only permits unloading. The library stays loaded, and can still
    // answer, until CoFreeUnusedLibraries runs.
    EXPECT_EQ(canUnload(), S_OK);
    CoFreeUnusedLibraries();
    EXPECT_EQ(canUnload(), E_FAIL) << "unloaded once nothing holds it";

    ASSERT_EQ(CoCreateInstance(CLSID_Sample, NULL, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&sample)),
              S_OK)
        << "and loaded again on demand";
    sample->Release();
}

} // namespace

namespace {

TEST(ServerRegistration, AShippedServerIsRegisteredOnceAndAMissingOneIsAFailure)
{
    // Whatever an earlier test left registered is taken away first.
    comtest::RunRegsvr("/u");
    EXPECT_EQ(S_OK, RegisterShippedServer("K63ComTest.Sample.1", K63_SAMPLE_SERVER));
    ExpectRegistered();
    // Registered already: left as it is.
    EXPECT_EQ(S_FALSE, RegisterShippedServer("K63ComTest.Sample.1", "/no/such/library.so"));
    EXPECT_TRUE(FAILED(RegisterShippedServer("K63ComTest.Missing.1", "/no/such/library.so")));
    ASSERT_EQ(comtest::RunRegsvr("/u"), 0);
    ExpectUnregistered();
}

} // namespace
