// A small in-process automation server for the COM tests: one creatable
// class, CSample, over the dispatch table of the layer.
#include <string>

#include "com/com.h"
#include "sample_interface.h"

namespace {

// Reads by stored length, so zeros inside the text are kept, and takes a NULL BSTR as empty.
std::u16string Text(BSTR text)
{
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// Returns a new BSTR that the receiver has to free.
BSTR Alloc(const std::u16string& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Implements the dual interface directly; the dispatch table further down maps identifiers and
// names to the same methods. Strings returned through retval or an out parameter are new ones that
// pass to the caller, and incoming strings are only read.
class CSample : public CAutomationObject<CSample, ISample, &IID_ISample> {
public:
    STDMETHODIMP Concat(BSTR a, BSTR b, BSTR* retval) override
    {
        *retval = Alloc(Text(a) + Text(b));
        return S_OK;
    }
    STDMETHODIMP Subtract(long a, long b, long* retval) override
    {
        *retval = a - b;
        return S_OK;
    }
    STDMETHODIMP Scale(double value, double factor, double* retval) override
    {
        *retval = value * factor;
        return S_OK;
    }
    STDMETHODIMP Negate(VARIANT_BOOL flag, VARIANT_BOOL* retval) override
    {
        *retval = flag ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    STDMETHODIMP Describe(VARIANT value, BSTR* retval) override
    {
        VARIANT text;
        VariantInit(&text);
        // Converts into a separate variant, so the caller's value keeps its type and the code
        // written below is the original one.
        const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
        std::u16string description;
        // The digits are ASCII, so widening them one by one is enough. A VT_I4 holding 42 gives
        // "3:42".
        for (char c : std::to_string(V_VT(&value)))
            description += static_cast<char16_t>(c);
        description += u":";
        // A value that cannot become text is no error; the description then ends after the colon.
        if (SUCCEEDED(hr))
            description += Text(V_BSTR(&text));
        VariantClear(&text);
        *retval = Alloc(description);
        return S_OK;
    }
    STDMETHODIMP Open(BSTR* bstrFilename, long* nLength, BSTR* bstrUpper, long* retval) override
    {
        // Both a NULL pointer and a NULL string count as an empty name.
        const std::u16string name = bstrFilename ? Text(*bstrFilename) : std::u16string();
        *nLength = static_cast<long>(name.size());
        std::u16string upper = name;
        // Changes a to z only: 'f' is 102 and becomes 70, 'F'. Other characters stay as they are.
        for (char16_t& c : upper)
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - 32);
        *bstrUpper = name.empty() ? NULL : Alloc(upper);
        // Like a memory that cannot be created: the result says 1, the call S_FALSE.
        *retval = name.empty() ? 1 : 0;
        // S_FALSE is a success code, so the caller still receives the result 1 and the out
        // parameters.
        return name.empty() ? S_FALSE : S_OK;
    }
    STDMETHODIMP MakeList(long count, VARIANT* list, long* retval) override
    {
        SAFEARRAY* items = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(count));
        for (LONG i = 0; i < count; ++i) {
            // Numbering starts at 1 while the index starts at 0: i = 0 gives "item1", i = 1 gives
            // "item2".
            BSTR item = Alloc(u"item" + std::u16string(1, static_cast<char16_t>(u'1' + i)));
            SafeArrayPutElement(items, &i, item);
            // The array stored a copy, so this string is still ours to free.
            SysFreeString(item);
        }
        // Frees what the caller's variant held, which requires it to be initialised. The array
        // then belongs to the variant and is not destroyed here.
        VariantClear(list);
        V_VT(list) = VT_ARRAY | VT_BSTR;
        V_ARRAY(list) = items;
        *retval = count;
        return S_OK;
    }
    STDMETHODIMP Sum(SAFEARRAY* values, double* retval) override
    {
        // Starting from 0 and -1 makes the loop below run zero times if the bounds cannot be read;
        // the sum is then 0.
        LONG low = 0;
        LONG high = -1;
        SafeArrayGetLBound(values, 1, &low);
        SafeArrayGetUBound(values, 1, &high);
        VARTYPE vt = VT_EMPTY;
        SafeArrayGetVartype(values, &vt);
        double sum = 0;
        for (LONG i = low; i <= high; ++i) {
            VARIANT element;
            VariantInit(&element);
            if (vt == VT_VARIANT) {
                // The elements are variants already, so a whole one is copied out, type included.
                SafeArrayGetElement(values, &i, &element);
            } else {
                // Other arrays hold bare values. The type is set by hand and the value is written
                // into the variant's union, whose members share one address, so llVal serves for
                // narrower types as well.
                V_VT(&element) = vt;
                SafeArrayGetElement(values, &i, &element.llVal);
            }
            // Converts in place, which turns longs, doubles or numeric strings alike into a
            // double. A VT_R8 variant owns nothing, so it needs no clearing after the addition.
            if (FAILED(VariantChangeType(&element, &element, 0, VT_R8)))
                return DISP_E_TYPEMISMATCH;
            sum += V_R8(&element);
        }
        *retval = sum;
        return S_OK;
    }
    STDMETHODIMP get_Name(BSTR* retval) override
    {
        *retval = Alloc(m_name);
        return S_OK;
    }
    STDMETHODIMP put_Name(BSTR value) override
    {
        m_name = Text(value);
        return S_OK;
    }
    STDMETHODIMP Fail(long code) override
    {
        // A positive code is thrown and reaches the client as exception details. Zero or a
        // negative code is returned as the call's own result: 0 is S_OK, and a negative HRESULT is
        // a failure.
        if (code > 0)
            AfxThrowOleDispatchException(static_cast<WORD>(code), "Sample failure");
        return static_cast<HRESULT>(code);
    }
    // A DATE counts days from 30 December 1899, with the time of day as the fraction, so .5 is
    // noon.
    STDMETHODIMP Stamp(DATE* when) override
    {
        *when = 36526.5;
        return S_OK;
    }

    DECLARE_DISPATCH_TABLE()

private:
    // The value a new object reports until put_Name replaces it; each object has its own.
    std::u16string m_name = u"sample";
};

// Gives clients that call through IDispatch the names, identifiers and parameter names of the
// methods. In the RETVAL entries the last C++ parameter becomes the call's result and is left out
// of the names: Open has four parameters but lists three. Negate states VT_BOOL because
// VARIANT_BOOL is only a short to the compiler. Get and put of Name are two entries under one
// identifier.
BEGIN_DISPATCH_TABLE(CSample)
    DISP_METHOD_RETVAL(kDispConcat, "Concat", Concat, "a,b")
    DISP_METHOD_RETVAL(kDispSubtract, "Subtract", Subtract, "a,b")
    DISP_METHOD_RETVAL(kDispScale, "Scale", Scale, "value,factor")
    DISP_METHOD_RETVAL_AS(kDispNegate, "Negate", Negate, "flag", VT_BOOL)
    DISP_METHOD_RETVAL(kDispDescribe, "Describe", Describe, "value")
    DISP_METHOD_RETVAL(kDispOpen, "Open", Open, "bstrFilename,nLength,bstrUpper")
    DISP_METHOD_RETVAL(kDispMakeList, "MakeList", MakeList, "count,list")
    DISP_METHOD_RETVAL(kDispSum, "Sum", Sum, "values")
    DISP_PROPGET(kDispName, "Name", get_Name)
    DISP_PROPPUT(kDispName, "Name", put_Name)
    DISP_METHOD(kDispFail, "Fail", Fail, "code")
    DISP_METHOD(kDispStamp, "Stamp", Stamp, "when")
END_DISPATCH_TABLE()

const ServerClass kClasses[] = {
    {&CLSID_Sample,
     &CreateServerObject<CSample>,
     {kSampleProgId, kSampleIndependentProgId, "Sample Class", "Apartment", &LIBID_SampleLib, false}},
};

// The one module object behind the four exports below. It is given the class list, so a further
// class needs an entry in kClasses and no new export.
CServerModule g_module(kClasses);

} // namespace

// COM calls this after loading the server, to get the factory for a class.
STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    return g_module.GetClassObject(rclsid, riid, ppv);
}

// S_OK tells COM that the library may be unloaded, S_FALSE that it is still in use.
STDAPI DllCanUnloadNow()
{
    return g_module.CanUnloadNow();
}

// Called by the registration tool, which the driver tests run before they look up the ProgID.
STDAPI DllRegisterServer()
{
    return g_module.RegisterServer();
}

STDAPI DllUnregisterServer()
{
    return g_module.UnregisterServer();
}
