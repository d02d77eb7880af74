// The machine-translation page over a stand-in component: the two
// switches follow the number of configured engines, and the component's
// failures are told in its own words when it gives any.
#include "views/optionsdlg.h"

#include "fake_component.h"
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

// Runs the machine-translation page against a fake COM component that lives in the test process. A
// test builds the fake first, queues a lambda for the "Options" window and only then enters
// RunOptionsSheet, which is modal, so the lambda does the clicking while that call waits. The
// lambda ends with OK or Cancel, which closes the sheet and decides what the call returns. The
// page learns of a configured engine only by asking the fake for its count, so the fake's counter
// links a click to the enabled switches.
constexpr int kMTPage = 2;

// The component: EditInterfaces (1) configures one more engine, or fails
// as told; GetMTEngineCount (5) answers the count.
class FakeMTComponent : public CFakeComponent {
public:
    static constexpr CLSID kClsid = {0x7E2A5C31, 0x11D4, 0x4B6E, {0x8A, 0x02, 0x5C, 0x93, 0x1F, 0x66, 0x20, 0xAB}};

    FakeMTComponent() : CFakeComponent("K63MTA.K63MTAObj.1", kClsid) {}

    long m_nEngines = 0;
    HRESULT m_configureFails = S_OK; // DISP_E_EXCEPTION: with a description

    // Preset the result to the number 0 so that a caller reads a valid variant from either method.
    // The member id alone selects the action; arguments and call flags are ignored.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO* info, UINT*) override
    {
        if (result != NULL) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        switch (id) {
        case 1:
            // Only DISP_E_EXCEPTION tells an automation caller to look into EXCEPINFO, so only
            // then is a description given. The caller takes over the allocated string.
            if (m_configureFails == DISP_E_EXCEPTION && info != NULL)
                info->bstrDescription = CString("No engine licence found.").AllocSysString();
            if (FAILED(m_configureFails))
                return m_configureFails;
            // Counted only after the failure check: with one engine and E_FAIL the count stays 1.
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
};

class MTPageTest : public testing::Test {
protected:
    void SetUp() override { m_com = CoInitialize(NULL); }
    void TearDown() override
    {
        // CoUninitialize must pair with a successful CoInitialize only. S_FALSE, for a thread
        // already initialised, counts as success and needs its pair too.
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
        // Only one of the two switches is ticked, so the values read back would show it if they
        // were swapped.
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
        // Starting with one engine has the switches on before the failing call, so the test can
        // see that a failure does not turn them off.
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
