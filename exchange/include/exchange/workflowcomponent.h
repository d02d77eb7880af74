// The workflow component's own interface ("TTD.TTDObj"), called directly
// through its function table after the seven IDispatch entries. A
// container of the workflow holds several translation documents; the
// component opens and saves the container and hands the documents out.
#pragma once

#include "com/oaidl.h"

// {9E41C2D7-5B3A-4F08-8C61-2A7D0E93B5F4}
inline constexpr IID IID_IK63WorkflowComponent = {0x9E41C2D7, 0x5B3A, 0x4F08,
                                                  {0x8C, 0x61, 0x2A, 0x7D, 0x0E, 0x93, 0xB5, 0xF4}};

// Entries the editor does not call are left to the component; each
// answers E_NOTIMPL unless it implements it.
struct IK63WorkflowComponent : public IDispatch {
    STDMETHOD(OpenContainer)(BSTR path, LONG* result) { return E_NOTIMPL; }          // 1
    STDMETHOD(Reserved2)() { return E_NOTIMPL; }
    STDMETHOD(Reserved3)() { return E_NOTIMPL; }
    STDMETHOD(SaveContainer)(BSTR path, LONG* result) { return E_NOTIMPL; }          // 4
    STDMETHOD(Reserved5)() { return E_NOTIMPL; }
    STDMETHOD(Reserved6)() { return E_NOTIMPL; }
    STDMETHOD(Reserved7)() { return E_NOTIMPL; }
    STDMETHOD(Reserved8)() { return E_NOTIMPL; }
    STDMETHOD(Reserved9)() { return E_NOTIMPL; }
    STDMETHOD(Reserved10)() { return E_NOTIMPL; }
    STDMETHOD(Reserved11)() { return E_NOTIMPL; }
    STDMETHOD(Reserved12)() { return E_NOTIMPL; }
    STDMETHOD(Reserved13)() { return E_NOTIMPL; }
    STDMETHOD(Reserved14)() { return E_NOTIMPL; }
    STDMETHOD(Reserved15)() { return E_NOTIMPL; }
    STDMETHOD(Reserved16)() { return E_NOTIMPL; }
    STDMETHOD(Reserved17)() { return E_NOTIMPL; }
    STDMETHOD(Reserved18)() { return E_NOTIMPL; }
    STDMETHOD(Reserved19)() { return E_NOTIMPL; }
    STDMETHOD(Reserved20)() { return E_NOTIMPL; }
    STDMETHOD(Reserved21)() { return E_NOTIMPL; }
    STDMETHOD(Reserved22)() { return E_NOTIMPL; }
    STDMETHOD(Reserved23)() { return E_NOTIMPL; }
    STDMETHOD(Reserved24)() { return E_NOTIMPL; }
    STDMETHOD(Reserved25)() { return E_NOTIMPL; }
    STDMETHOD(Reserved26)() { return E_NOTIMPL; }
    STDMETHOD(Reserved27)() { return E_NOTIMPL; }
    STDMETHOD(Reserved28)() { return E_NOTIMPL; }
    STDMETHOD(Reserved29)() { return E_NOTIMPL; }
    STDMETHOD(SubDocumentCount)(LONG* unused, LONG* count) { return E_NOTIMPL; }     // 30
    STDMETHOD(DescribeSubDocument)(LONG index, LONG* a, BSTR* name, LONG* b, LONG* c, LONG* result)
    {
        return E_NOTIMPL;
    }                                                                                // 31
    STDMETHOD(WriteSubDocument)(LONG index, BSTR path, LONG* result) { return E_NOTIMPL; } // 32
    STDMETHOD(Reserved33)() { return E_NOTIMPL; }
    STDMETHOD(GetSubDocumentStream)(LONG index, IUnknown** stream, LONG* result) { return E_NOTIMPL; } // 34
    STDMETHOD(PutSubDocumentStream)(LONG index, IUnknown* stream, LONG* result) { return E_NOTIMPL; }  // 35
};
