// The termbase server's interface on the document's termbase object, held
// for one command and released on every way out.
#pragma once

#include "com/ole_exceptions.h"
#include "document/termbaseserver.h"

namespace editordoc {

class CTermBaseRef {
public:
    explicit CTermBaseRef(IDispatch* pObject)
    {
        void* pServer = NULL;
        if (pObject != NULL && SUCCEEDED(pObject->QueryInterface(IID_IK63TermBaseServer, &pServer)))
            m_pServer = static_cast<IK63TermBaseServer*>(pServer);
    }
    ~CTermBaseRef()
    {
        if (m_pServer != NULL)
            m_pServer->Release();
    }
    CTermBaseRef(const CTermBaseRef&) = delete;
    CTermBaseRef& operator=(const CTermBaseRef&) = delete;

    explicit operator bool() const { return m_pServer != NULL; }
    IK63TermBaseServer* operator->() const { return m_pServer; }

    // A failing call reaches the command as an automation error.
    static void Check(HRESULT hr)
    {
        if (FAILED(hr))
            AfxThrowOleException(hr);
    }

    BOOL IsOpen() const
    {
        LONG open = 0;
        Check(m_pServer->IsGlossaryOpen(&open));
        return open != 0;
    }

    // The termbase's index of a language; FALSE when it does not hold it.
    BOOL LanguageIndex(const CString& code, LONG& index) const;

private:
    IK63TermBaseServer* m_pServer = NULL;
};

} // namespace editordoc
