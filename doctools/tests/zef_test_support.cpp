/*
 * Supports tests with small file helpers and with calls on an IDispatch object: values are wrapped
 * as VARIANTs, passed to Invoke, and the answer is read back as text or a number. Text, Long,
 * Short and Bool build the arguments; Call and Put clear what they are given, so a VARIANT handed
 * to them must not be used again. GetText, GetLong and Items go through Call and ignore its
 * HRESULT, so a test that cares about failure has to use Call itself.
 */
#include "zef_test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "runtime/zef_text.h"

namespace zeftest {

std::string TestFolder()
{
    const char* folder = std::getenv("K63_TEST_DIR");
    return folder ? folder : "/tmp";
}

std::string FreshPath(const std::string& name)
{
    // Unique within one process only: the first two calls for "a.txt" give 1_a.txt and 2_a.txt,
    // and the next run starts at 1 again.
    static int counter = 0;
    return TestFolder() + "/" + std::to_string(++counter) + "_" + name;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that can't be opened reads as an empty string, just like an empty file; Exists tells
    // them apart.
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void MakeReadOnly(const std::string& path)
{
    chmod(path.c_str(), 0444);
}

std::u16string U(const std::string& utf8)
{
    return FromAnsi(utf8);
}

VARIANT Text(const std::u16string& text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return v;
}

VARIANT Long(long value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(value);
    return v;
}

VARIANT Short(short value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT Bool(bool value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result,
             EXCEPINFO* info)
{
    // COM expects the last argument first, so {a, b} is passed as [b, a]. The copies are shallow
    // and share their BSTRs with args, which is why only args is cleared below.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params = {reversed.data(), NULL, static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO local = {};
    const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, flags, &params, result, info ? info : &local, NULL);
    for (VARIANT& v : args)
        VariantClear(&v);
    // A caller that passes its own info also takes over freeing these three strings.
    if (!info) {
        SysFreeString(local.bstrSource);
        SysFreeString(local.bstrDescription);
        SysFreeString(local.bstrHelpFile);
    }
    return hr;
}

HRESULT Put(IDispatch* object, DISPID dispid, VARIANT value)
{
    // A property put must name its value argument DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    EXCEPINFO info = {};
    const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, NULL, &info, NULL);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    VariantClear(&value);
    return hr;
}

std::u16string GetText(IDispatch* object, DISPID dispid)
{
    Var result;
    Call(object, dispid, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result);
    return result.vt == VT_BSTR ? FromBstr(result.bstrVal) : std::u16string(u"<not text>");
}

long GetLong(IDispatch* object, DISPID dispid)
{
    Var result;
    Call(object, dispid, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result);
    Var number;
    VariantChangeType(&number, &result, 0, VT_I4);
    return number.lVal;
}

std::vector<std::u16string> Items(IDispatch* collection)
{
    std::vector<std::u16string> items;
    const long count = GetLong(collection, 2);
    for (long i = 1; i <= count; ++i) {
        Var item;
        Call(collection, 0, DISPATCH_METHOD, {Long(i)}, &item);
        // An item that isn't text becomes an empty string, so positions still match the
        // collection's.
        items.push_back(item.vt == VT_BSTR ? FromBstr(item.bstrVal) : std::u16string());
    }
    return items;
}

int RunZefRegsvr(const std::string& switches)
{
    const std::string command = "\"" K63_REGSVR "\" /s " + switches + " \"" ZEFTOOLS_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace zeftest
