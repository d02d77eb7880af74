// cRegistry: registry keys and values for automation clients (a root, a
// key path and a value name in properties), and file-type associations.
#pragma once

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "runtime/zef_text.h"
#include "win/registry.h"

class cRegistry : public CAutomationObject<cRegistry, IDispatch, &IID__cRegistry> {
public:
    cRegistry();
    ~cRegistry() override;

    STDMETHODIMP get_KeyExists(short* retval);
    STDMETHODIMP CreateKey(short* retval);
    STDMETHODIMP DeleteKey(short* retval);
    STDMETHODIMP DeleteValue(short* retval);
    STDMETHODIMP get_Value(VARIANT* retval);
    STDMETHODIMP put_Value(VARIANT value);
    STDMETHODIMP EnumerateValues(SAFEARRAY** sKeyNames, long* iKeyCount, short* retval);
    STDMETHODIMP EnumerateSections(SAFEARRAY** sSect, long* iSectCount, short* retval);
    STDMETHODIMP CreateEXEAssociation(BSTR sExePath, BSTR sClassName, BSTR sClassDescription, BSTR sAssociation,
                                      VARIANT sOpenMenuText, VARIANT bSupportPrint, VARIANT sPrintMenuText,
                                      VARIANT bSupportNew, VARIANT sNewMenuText, VARIANT bSupportInstall,
                                      VARIANT sInstallMenuText, VARIANT lDefaultIconIndex);
    STDMETHODIMP CreateAdditionalEXEAssociations(BSTR sClassName, SAFEARRAY* vItems);
    STDMETHODIMP get_ValueType(long* retval);
    STDMETHODIMP put_ValueType(long value);
    STDMETHODIMP get_ClassKey(long* retval);
    STDMETHODIMP put_ClassKey(long value);
    STDMETHODIMP get_SectionKey(BSTR* retval);
    STDMETHODIMP put_SectionKey(BSTR value);
    STDMETHODIMP get_ValueKey(BSTR* retval);
    STDMETHODIMP put_ValueKey(BSTR value);
    STDMETHODIMP get_Default(VARIANT* retval);
    STDMETHODIMP put_Default(VARIANT value);
    DECLARE_DISPATCH_TABLE()

private:
    HKEY Root() const;
    LSTATUS WriteValue(const VARIANT& value);
    void WriteClassValue(const ZString& section, const ZString& text);
    void ReadValue(VARIANT* result);

    long m_classKey = 0;
    ZString m_sectionKey;
    ZString m_valueKey;
    long m_valueType = REG_NONE;
    VARIANT m_default;
};
