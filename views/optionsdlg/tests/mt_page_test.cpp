// The machine-translation page over a stand-in component: the two
// switches follow the number of configured engines, and the component's
// failures are told in its own words when it gives any.
#include "views/optionsdlg.h"

#include "sheet_driver.h"

#include "afx/msgbox_capture.h"
#include "com/com.h"
#include "resource.h"
#include "win/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sheettest::ChoosePage;
using sheettest::Click;
using sheettest::Enabled;
using sheettest::Press;

constexpr int kMTPage = 2;

// The component: EditInterfaces (1) configures one more engine, or fails
// as told; GetMTEngineCount (5) answers the count.
class FakeMTComponent : public IDispatch, public IClassFactory {
public:
    static constexpr CLSID kClsid = {0x7E2A5C31, 0x11D4, 0x4B6E, {0x8A, 0x02, 0x5C, 0x93, 0x1F, 0x66, 0x20, 0xAB}};

    FakeMTComponent()
    {
        HKEY key = NULL;
        RegCreateKeyA(HKEY_CLASSES_ROOT, "K63MTA.K63MTAObj.1\\CLSID", &key);
        OLECHAR text[64] = {0};
        StringFromGUID2(kClsid, text, 64);
        std::string clsid;
        for (const OLECHAR* p = text; *p != 0; ++p)
            clsid.push_back((char)*p);
        RegSetValueExA(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()), (DWORD)clsid.size() + 1);
        RegCloseKey(key);
        CoRegisterClassObject(kClsid, static_cast<IClassFactory*>(this), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                              &m_cookie);
    }
    ~FakeMTComponent()
    {
        CoRevokeClassObject(m_cookie);
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "K63MTA.K63MTAObj.1\\CLSID");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "K63MTA.K63MTAObj.1");
    }

    long m_nEngines = 0;
    HRESULT m_configureFails = S_OK; // DISP_E_EXCEPTION: with a description

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override { return QueryInterface(riid, ppv); }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO* info, UINT*) override
    {
        if (result != NULL) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        switch (id) {
        case 1:
            if (m_configureFails == DISP_E_EXCEPTION && info != NULL)
                info->bstrDescription = CString("No engine licence found.").AllocSysString();
            if (FAILED(m_configureFails))
                return m_configureFails;
            ++m_nEngines;
            return S_OK;
        case 5:
            if (result != NULL)
                result->lVal = m_nEngines;
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    DWORD m_cookie = 0;
};

class MTPageTest : public testing::Test {
protected:
    void SetUp() override { m_com = CoInitialize(NULL); }
    void TearDown() override
    {
        if (SUCCEEDED(m_com))
            CoUninitialize();
    }
    HRESULT m_com = E_FAIL;
};

TEST_F(MTPageTest, SwitchesComeOnOnceAnEngineIsConfigured)
{
    CMessageBoxCapture capture;
    FakeMTComponent component;
    COptionsValues values;
    uitest::WhenWindowShows("Options", [&](HWND hSheet) {
        ChoosePage(hSheet, kMTPage);
        EXPECT_TRUE(Enabled(hSheet, IDC_OPT_MT_CONFIGURE));
        EXPECT_FALSE(Enabled(hSheet, IDC_OPT_MT_IN_LOOKUP));
        EXPECT_FALSE(Enabled(hSheet, IDC_OPT_MT_IN_APPLY));
        Click(hSheet, IDC_OPT_MT_CONFIGURE);
        EXPECT_TRUE(Enabled(hSheet, IDC_OPT_MT_IN_LOOKUP));
        EXPECT_TRUE(Enabled(hSheet, IDC_OPT_MT_IN_APPLY));
        Click(hSheet, IDC_OPT_MT_IN_APPLY);
        Press(hSheet, IDOK);
    });
    ASSERT_TRUE(RunOptionsSheet(values));
    EXPECT_TRUE(capture.Boxes().empty());
    EXPECT_EQ(1, values.bMTInTMApply);
    EXPECT_EQ(0, values.bMTInTMLookup);
}

TEST_F(MTPageTest, FailuresOfTheComponentAreToldInItsWordsElseAsACommonProblem)
{
    struct Case {
        HRESULT failure;
        const char* message;
    };
    const Case cases[] = {
        {DISP_E_EXCEPTION, "No engine licence found."},
        {E_FAIL, "A problem has arisen with the COM technology(K63MTA)\ncurrently being used."},
    };
    for (const Case& c : cases) {
        CMessageBoxCapture capture;
        FakeMTComponent component;
        component.m_nEngines = 1;
        component.m_configureFails = c.failure;
        COptionsValues values;
        uitest::WhenWindowShows("Options", [&](HWND hSheet) {
            ChoosePage(hSheet, kMTPage);
            EXPECT_TRUE(Enabled(hSheet, IDC_OPT_MT_IN_LOOKUP));
            Click(hSheet, IDC_OPT_MT_CONFIGURE);
            ASSERT_EQ(1u, capture.Boxes().size());
            EXPECT_EQ(c.message, capture.Boxes()[0].text);
            EXPECT_TRUE(Enabled(hSheet, IDC_OPT_MT_IN_LOOKUP)); // the engine is still there
            Press(hSheet, IDCANCEL);
        });
        EXPECT_FALSE(RunOptionsSheet(values));
    }
}

} // namespace
