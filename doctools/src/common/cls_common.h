// clsCommon: file moving, deleting and testing, file-name parts, text
// replacement and message formatting, INI and registry reading, and a few
// routines for forms and text controls a client passes in. Keeps no state;
// the library's other classes use its static routines directly.
#pragma once

#include <vector>

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_text.h"

class CZefCollection;

class clsCommon : public CAutomationObject<clsCommon, ZefTools::_clsCommon, &IID__clsCommon> {
public:
    // 0 the folder, 1 the base name, 2 the extension; anything else empty.
    static ZString ParseFileName(const ZString& name, int component);
    static ZString SandR(const ZString& text, const ZString& find, const ZString& replacement);
    static ZString FormatString(const ZString& format, const std::vector<ZString>& values);
    // Replaces to by from, then removes from: 0 success, 1 failure, the
    // messages going to errors when given.
    static short MoveFile(const ZString& from, const ZString& to, IDispatch* errors);
    static void DeleteFile(const ZString& name);
    static bool FileExists(const ZString& name);

    STDMETHODIMP CentreForm(VARIANT* frmCentre) override;
    STDMETHODIMP GetINISetting(BSTR* strSection, BSTR* strItem, BSTR* strDefault, VARIANT* varINIFile,
                               BSTR* retval) override;
    STDMETHODIMP SetINISetting(BSTR* strSection, BSTR* strItem, BSTR* strValue, VARIANT* varINIFile) override;
    STDMETHODIMP HighLight(VARIANT* txtHighLight) override;
    STDMETHODIMP StartSysInfo() override;
    STDMETHODIMP GetKeyValue(LONG* KeyRoot, BSTR* KeyName, BSTR* SubKeyRef, BSTR* KeyVal, short* retval) override;
    STDMETHODIMP IsLoaded(BSTR* strFormName, short* retval) override;
    STDMETHODIMP SandRMember(BSTR* strSR, BSTR* strS, BSTR* strR, BSTR* retval) override;
    STDMETHODIMP strParseFileName(BSTR* strFileName, short* intComponent, BSTR* retval) override;
    STDMETHODIMP MoveFileMember(BSTR* strFileFrom, BSTR* strFileTo, VARIANT* colErrors, short* retval) override;
    STDMETHODIMP SetCaption(BSTR* strCaption, VARIANT* frmT, LONG* lngMax, BSTR* retval) override;
    STDMETHODIMP FormatStringMember(BSTR* strFS, SAFEARRAY* Arguments, BSTR* retval) override;
    STDMETHODIMP DeleteFileMember(BSTR* strF) override;
    STDMETHODIMP FileExistsMember(BSTR* sSource, short* retval) override;
    DECLARE_DISPATCH_TABLE()

protected:
    // Clients built against the first version of the interface keep working.
    bool AnswersTo(REFIID riid) const override { return riid == IID__clsCommon_v0; }
};

// Reads a registry value as text (REG_SZ, or REG_DWORD as a signed
// decimal); false when the key or value cannot be read.
bool ReadKeyValueText(HKEY root, const ZString& key, const ZString& valueName, ZString& text);
