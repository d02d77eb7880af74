// Helpers shared by the COM tests: thread initialisation, variants that
// clean up after themselves, and reading class registrations.
#pragma once

#include <string>

#include "com/com.h"

namespace comtest {

// CoInitialize for the length of a test.
class ComThread {
public:
    ComThread() : m_hr(CoInitialize(NULL)) {}
    ~ComThread()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;

private:
    HRESULT m_hr;
};

// A VARIANT that is cleared when it goes.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    ~Var() { VariantClear(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
};

std::u16string Text(BSTR text);

void SetI4(VARIANT& v, LONG value);
void SetR8(VARIANT& v, double value);
void SetBool(VARIANT& v, bool value);
void SetText(VARIANT& v, const char16_t* text);

// HKCR\<key>'s value, or "<missing>".
std::u16string ClassesValue(const std::u16string& key, const char16_t* valueName = NULL);
bool ClassesKeyExists(const std::u16string& key);
std::u16string GuidText(REFGUID guid);

} // namespace comtest
