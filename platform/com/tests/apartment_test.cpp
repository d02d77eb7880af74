/*
 * Checks the rules of COM initialisation per thread and the life of a class factory registered
 * inside the process. The tests register a factory that lives on their own stack and watch its
 * reference count to see what the library holds. Calls made without initialisation must fail, and
 * ending the thread's last initialisation must give back the references its registrations took.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "com_test_support.h"

namespace {

// {6E0A3F57-1C6B-4C43-9D0B-3C9E5B0B7E21}: a class only this process knows.
constexpr CLSID kLocalClass = {0x6E0A3F57, 0x1C6B, 0x4C43, {0x9D, 0x0B, 0x3C, 0x9E, 0x5B, 0x0B, 0x7E, 0x21}};

// A class factory whose objects are plain IUnknowns that count themselves.
class CountingFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // The counts are only recorded: Release does not delete at 0, because the factory belongs to
    // the test that declared it.
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    // Hands out the factory itself as the new object, so references to "objects" show up in refs
    // too. The counter goes up before the interface is asked for, but a refused aggregation does
    // not count.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        ++created;
        return QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    // Starts at 1 for the test's own reference, so 1 means that nobody else holds the factory.
    std::atomic<ULONG> refs{1};
    int created = 0;
};

TEST(Apartment, InitialisationIsCountedPerThreadAndKeepsItsModel)
{
    EXPECT_EQ(CoInitialize(NULL), S_OK);
    EXPECT_EQ(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED), S_FALSE);
    // A refused change of model does not add to the count, so it needs no CoUninitialize. That is
    // why two calls, not three, balance the thread below.
    EXPECT_EQ(CoInitializeEx(NULL, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);

    HRESULT onOtherThread = E_FAIL;
    std::thread([&] {
        onOtherThread = CoInitializeEx(NULL, COINIT_MULTITHREADED);
        CoUninitialize();
    }).join();
    EXPECT_EQ(onOtherThread, S_OK) << "another thread starts on its own";

    CoUninitialize();
    CoUninitialize();
    IUnknown* object = NULL;
    EXPECT_EQ(CoCreateInstance(kLocalClass, NULL, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
              CO_E_NOTINITIALIZED)
        << "two CoUninitialize calls undo two successful initialisations";
}

TEST(Apartment, CallsWithoutInitialisationFail)
{
    CountingFactory factory;
    DWORD cookie = 0;
    IUnknown* object = NULL;
    EXPECT_EQ(CoCreateInstance(kLocalClass, NULL, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    // The factory is never entered in the table, so there is no cookie to revoke.
    EXPECT_EQ(CoRegisterClassObject(kLocalClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              CO_E_NOTINITIALIZED);
    COleDispatchDriver driver;
    COleException error;
    EXPECT_FALSE(driver.CreateDispatch(kLocalClass, &error));
    EXPECT_EQ(error.m_sc, CO_E_NOTINITIALIZED);
}

TEST(ClassObjects, RegisteredFactoryServesUntilRevoked)
{
    comtest::ComThread com;
    CountingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kLocalClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);

    IUnknown* object = NULL;
    ASSERT_EQ(CoCreateInstance(kLocalClass, NULL, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    // The object is the factory, so this Release takes back the reference that CreateInstance
    // added.
    object->Release();
    EXPECT_EQ(factory.created, 1);
    // Any non-null outer object is enough to be refused; the factory merely stands in for one.
    EXPECT_EQ(CoCreateInstance(kLocalClass, &factory, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CLASS_E_NOAGGREGATION);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    EXPECT_EQ(CoCreateInstance(kLocalClass, NULL, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(factory.refs, 1u) << "every reference the library took is given back";
}

TEST(ClassObjects, LastUninitialiseRevokesTheThreadsRegistrations)
{
    CountingFactory factory;
    {
        // The scope ends with the class still registered and no call to CoRevokeClassObject, so
        // the clean-up is left to the CoUninitialize in ComThread's destructor.
        comtest::ComThread com;
        DWORD cookie = 0;
        ASSERT_EQ(CoRegisterClassObject(kLocalClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
                  S_OK);
        // One reference is the test's and one is held by the registration.
        EXPECT_EQ(factory.refs, 2u);
    }
    EXPECT_EQ(factory.refs, 1u);
}

} // namespace
