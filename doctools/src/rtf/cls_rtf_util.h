// clsRTFUtil: the object and picture groups of an RTF file moved to an
// object file, a hidden marker left in place of each, and put back.
#pragma once

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_text.h"

class clsRTFUtil : public CAutomationObject<clsRTFUtil, ZefTools::_clsRTFUtil, &IID__clsRTFUtil> {
public:
    // Results: 0 done; 1 no RTF file named; 2 it does not exist; 3 it cannot
    // be read; 4 the object file cannot be opened; 5 the work file cannot be
    // made; 6 a marker had no object; 7 the object file is empty (markers
    // kept); 8 the RTF file ends inside a marker (it keeps its content and
    // no object is put back); 9 the RTF file could not be replaced (it keeps
    // its content).
    enum Result : long {
        kDone = 0,
        kNoFileName = 1,
        kNoSuchFile = 2,
        kCannotRead = 3,
        kObjectFileFailed = 4,
        kWorkFileFailed = 5,
        kObjectMissing = 6,
        kObjectFileEmpty = 7,
        kMarkerUnfinished = 8,
        kNotReplaced = 9,
    };

    long ExtractObjects();
    long InsertObjects();
    void SetRTFFile(const ZString& name) { m_rtfFile = name; }
    const ZString& ObjFile() const { return m_objFile; }
    void SetObjFile(const ZString& name) { m_objFile = name; }

    STDMETHODIMP get_RTFFile(BSTR* retval) override;
    STDMETHODIMP put_RTFFile(BSTR value) override;
    STDMETHODIMP get_ObjFile(BSTR* retval) override;
    STDMETHODIMP put_ObjFile(BSTR value) override;
    STDMETHODIMP ExtractObjectsMember(LONG* retval) override;
    STDMETHODIMP InsertObjectsMember(LONG* retval) override;
    DECLARE_DISPATCH_TABLE()

private:
    long CheckNames();
    long Replace(int writeError);
    ZString WorkFile() const { return m_rtfFile + u".quon.tmp"; }

    ZString m_rtfFile;
    ZString m_objFile;
};
