// A BSTR handed to an automation call by reference: allocated for the call,
// freed afterwards, and whatever the component left in it freed as well.
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"
#include "win/oleauto.h"

class CBstrHolder {
public:
    CBstrHolder() = default;
    explicit CBstrHolder(const CUString& text) : m_bstr(text.AllocSysString()) {}
    explicit CBstrHolder(const CString& text) : m_bstr(CUString(static_cast<LPCSTR>(text)).AllocSysString()) {}
    ~CBstrHolder() { SysFreeString(m_bstr); }
    CBstrHolder(const CBstrHolder&) = delete;
    CBstrHolder& operator=(const CBstrHolder&) = delete;

    BSTR* operator&() { return &m_bstr; }
    BSTR Get() const { return m_bstr; }
    bool IsEmpty() const { return m_bstr == NULL || m_bstr[0] == 0; }
    CUString Text() const { return m_bstr != NULL ? CUString(m_bstr) : CUString(); }
    // Frees the string before it is used again as an out-parameter.
    void Reset()
    {
        SysFreeString(m_bstr);
        m_bstr = NULL;
    }

private:
    BSTR m_bstr = NULL;
};
