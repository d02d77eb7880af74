// clsGetTempFileName: names of new files in the system's folder for
// temporary files, "Zef" and four hexadecimal digits with ".TMP". Each name
// handed out is created empty at once, exclusively, so two callers can
// never be given the same file.
#pragma once

#include <random>

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_text.h"

class clsGetTempFileName
    : public CAutomationObject<clsGetTempFileName, ZefTools::_clsGetTempFileName, &IID__clsGetTempFileName> {
public:
    clsGetTempFileName();

    const ZString& Folder() const { return m_folder; }
    // A new file's name, or empty when no name in the folder can be created.
    ZString NewName();

    STDMETHODIMP get_Filename(BSTR* retval) override;
    DECLARE_DISPATCH_TABLE()

private:
    ZString NameFor(unsigned pattern) const;
    bool Claim(const ZString& name) const;

    ZString m_folder;
    std::mt19937 m_random;
};
