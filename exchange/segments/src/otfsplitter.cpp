// The segmentation component through its dispatch interface.
#include "exchange/otfsplitter.h"

#include "com/dispatch_driver.h"
#include "com/ole_variant.h"
#include "com/safearray.h"

namespace {

// COM finds the component by this name, so it has to be registered on the machine.
constexpr const char* SEGMENTER_PROGID = "K63SSRObj.K63SSRObj.1";
constexpr DISPID DISPID_SPLITTEXT = 5;

class CComponentSplitter : public COTFSplitter {
public:
    // Has to succeed before SplitText is called, because the driver has no object to call until
    // then.
    bool Create() { return m_driver.CreateDispatch(SEGMENTER_PROGID) != FALSE; }

    LONG SplitText(CUString& text, const CString& argument, const CString& language, UINT codePage,
                   std::vector<LONG>& cuts) override
    {
        // One type per argument of the call below, in the same order. InvokeHelper reads its
        // variable arguments by this list, so the two must be changed together.
        static const BYTE kParams[] = VTS_PBSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_PVARIANT;
        BSTR bstr = text.AllocSysString();
        VARIANT positions;
        VariantInit(&positions);
        LONG result = 0;
        // The string and the variant are owned here, so a failing call frees both before the
        // exception goes on to the caller.
        try {
            m_driver.InvokeHelper(DISPID_SPLITTEXT, DISPATCH_METHOD, VT_I4, &result, kParams, &bstr,
                                  static_cast<const char*>(argument), static_cast<const char*>(language),
                                  static_cast<LONG>(codePage), &positions);
        } catch (...) {
            SysFreeString(bstr);
            VariantClear(&positions);
            throw;
        }
        SysFreeString(bstr);
        cuts.clear();
        // The positions are read for a positive result only. Otherwise cuts stays empty and the
        // caller learns the reason from the result.
        if (result > 0 && (positions.vt & VT_ARRAY) != 0 && positions.parray != NULL
            && SafeArrayGetDim(positions.parray) == 1) {
            // Both bounds are inclusive, and these defaults make the loop run zero times.
            LONG lower = 0, upper = -1;
            SafeArrayGetLBound(positions.parray, 1, &lower);
            SafeArrayGetUBound(positions.parray, 1, &upper);
            for (LONG i = lower; i <= upper; ++i) {
                LONG value = 0;
                SafeArrayGetElement(positions.parray, &i, &value);
                cuts.push_back(value);
            }
        }
        VariantClear(&positions);
        return result;
    }

private:
    COleDispatchDriver m_driver;
};

COTFSplitterFactory& Factory()
{
    // Created at first use, so setting a factory does not depend on the order in which static
    // objects are initialised.
    static COTFSplitterFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<COTFSplitter> CreateOTFSplitter()
{
    // An installed factory takes the place of the component altogether. Without one, nullptr means
    // that the component could not be created.
    if (Factory())
        return Factory()();
    auto splitter = std::make_unique<CComponentSplitter>();
    if (!splitter->Create())
        return nullptr;
    return splitter;
}

void SetOTFSplitterFactory(COTFSplitterFactory factory)
{
    // An empty factory brings the real component back.
    Factory() = std::move(factory);
}
