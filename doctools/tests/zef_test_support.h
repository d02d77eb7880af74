// Helpers of the library's tests: files in the test's folder, objects held
// for a test, and calls by dispatch identifier as a late-bound client makes.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "com/com.h"

namespace zeftest {

std::string TestFolder();
// A fresh path in the test's folder.
std::string FreshPath(const std::string& name);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);
void MakeReadOnly(const std::string& path);

// A VARIANT that clears itself.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    ~Var() { VariantClear(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
};

VARIANT Text(const std::u16string& text); // owns a BSTR: the call clears it

// A BSTR for one call that takes it by value (the caller keeps ownership).
class TempBstr {
public:
    explicit TempBstr(const std::u16string& text)
        : m_bstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    ~TempBstr() { SysFreeString(m_bstr); }
    TempBstr(const TempBstr&) = delete;
    TempBstr& operator=(const TempBstr&) = delete;
    operator BSTR() const { return m_bstr; }

private:
    BSTR m_bstr;
};
VARIANT Long(long value);
VARIANT Short(short value);
VARIANT Bool(bool value);

// Invoke with the arguments in declared order; the arguments are cleared.
HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result = nullptr,
             EXCEPINFO* info = nullptr);
HRESULT Put(IDispatch* object, DISPID dispid, VARIANT value);
std::u16string GetText(IDispatch* object, DISPID dispid);
long GetLong(IDispatch* object, DISPID dispid);
// The strings of an error-list collection.
std::vector<std::u16string> Items(IDispatch* collection);

std::u16string U(const std::string& utf8);

// Runs the registration program on the library ("" registers, "/u" removes);
// its exit code.
int RunZefRegsvr(const std::string& switches);

// Holds a reference for the length of a test.
template <class T>
class Held {
public:
    Held() : m_object(new T) {}
    explicit Held(T* object) : m_object(object) {}
    ~Held()
    {
        if (m_object)
            m_object->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }
    IDispatch* dispatch() const { return static_cast<IDispatch*>(m_object); }

private:
    T* m_object;
};

} // namespace zeftest
