/*
 * Gives the server tests their COM client side. SetUp registers the library and starts COM,
 * CreateObject turns the ProgID into an object, and Call hands Arg values to Invoke and leaves the
 * outputs in them, a route LastError uses as well. The objects made are held in m_objects and have
 * to be released before COM shuts down, so TearDown works in that order. An Arg owns its strings
 * and lends them to the call, so it must outlive it.
 */
#include "server_fixture.h"

#include <sys/wait.h>

#include <cstdlib>

namespace servertest {

int RunRegsvr(const std::string& switches)
{
    const std::string command = "\"" K63_REGSVR "\" /s " + switches + " \"" K63TM_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    // The exit code can be read only after a normal exit; any other end gives -1, which lies
    // outside the range 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FreshPath(const char* stem)
{
    static int counter = 0;
    const char* folder = std::getenv("K63_TEST_DIR");
    return std::string(folder != NULL ? folder : "/tmp") + "/" + stem + "-" + std::to_string(++counter) + ".mdb";
}

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

Arg::Arg()
{
    VariantInit(&m_variant);
}

Arg::Arg(Arg&& other) noexcept : m_variant(other.m_variant), m_bstr(other.m_bstr), m_long(other.m_long)
{
    // Empties the source, so that its destructor does not free the string this object has taken
    // over.
    VariantInit(&other.m_variant);
    other.m_bstr = NULL;
}

Arg::~Arg()
{
    // By-reference arguments point into this object, which owns the value.
    if (V_VT(&m_variant) == VT_BSTR)
        VariantClear(&m_variant);
    SysFreeString(m_bstr);
}

Arg Arg::Text(const std::string& text)
{
    Arg arg;
    const std::u16string wide = Wide(text);
    V_VT(&arg.m_variant) = VT_BSTR;
    V_BSTR(&arg.m_variant) = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return arg;
}

Arg Arg::Long(LONG value)
{
    Arg arg;
    V_VT(&arg.m_variant) = VT_I4;
    V_I4(&arg.m_variant) = value;
    return arg;
}

Arg Arg::OutText()
{
    Arg arg;
    V_VT(&arg.m_variant) = VT_BSTR | VT_BYREF;
    return arg;
}

Arg Arg::OutLong()
{
    Arg arg;
    V_VT(&arg.m_variant) = VT_I4 | VT_BYREF;
    return arg;
}

VARIANT Arg::Bound() const
{
    // A shallow copy: a BSTR by value still belongs to this Arg. The output pointers are set here
    // and not in OutText or OutLong, because a move would leave them pointing into the old object.
    VARIANT v = m_variant;
    if (V_VT(&v) == (VT_BSTR | VT_BYREF))
        V_BSTRREF(&v) = &m_bstr;
    else if (V_VT(&v) == (VT_I4 | VT_BYREF))
        V_I4REF(&v) = &m_long;
    return v;
}

std::string Arg::TextValue() const
{
    return m_bstr == NULL ? "<null>" : Narrow(std::u16string(m_bstr, SysStringLen(m_bstr)));
}

void ServerTest::SetUp()
{
    ASSERT_EQ(RunRegsvr(""), 0);
    m_com = CoInitialize(NULL);
}

void ServerTest::ReleaseObjects()
{
    for (IDispatch* object : m_objects)
        object->Release();
    m_objects.clear();
}

void ServerTest::TearDown()
{
    ReleaseObjects();
    // Balances only a CoInitialize that succeeded; m_com is still E_FAIL when SetUp stopped at the
    // registration.
    if (SUCCEEDED(m_com))
        CoUninitialize();
}

IDispatch* ServerTest::CreateObject()
{
    CLSID clsid;
    if (CLSIDFromProgID(Wide(kK63TMProgId).c_str(), &clsid) != S_OK)
        return NULL;
    IDispatch* object = NULL;
    if (CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)) != S_OK)
        return NULL;
    m_objects.push_back(object);
    return object;
}

HRESULT ServerTest::Call(IDispatch* object, DISPID dispid, const std::vector<const Arg*>& args, LONG* pResult)
{
    std::vector<VARIANT> reversed;
    // DISPPARAMS takes the last argument first, so {text, code} is passed as code, text.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back((*it)->Bound());
    DISPPARAMS params = {reversed.empty() ? NULL : reversed.data(), NULL, static_cast<UINT>(reversed.size()), 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, &result, NULL, NULL);
    // When the call or the conversion fails, *pResult keeps the value the caller put there.
    if (pResult != NULL && SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4)))
        *pResult = V_I4(&result);
    VariantClear(&result);
    return hr;
}

std::string ServerTest::LastError(IDispatch* object)
{
    Arg text = Arg::OutText();
    Arg code = Arg::OutLong();
    EXPECT_EQ(Call(object, DISPID_TM_GETLASTERROR, {&text, &code}), S_OK);
    EXPECT_EQ(code.LongValue(), 0);
    return text.TextValue();
}

} // namespace servertest
