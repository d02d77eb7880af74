// cRegistry: registry keys and values for automation clients (a root, a
// key path and a value name in properties), and file-type associations.
#pragma once

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_text.h"
#include "win/registry.h"

// The key and value calls take no key or name arguments, so a client sets ClassKey, SectionKey and
// ValueKey first and the object keeps them between calls. The two association methods get their
// names as arguments instead.
class cRegistry : public CAutomationObject<cRegistry, ZefTools::_cRegistry, &IID__cRegistry> {
public:
    // The other fields have initializers or constructors of their own; m_default is a plain
    // VARIANT, whose content is undefined until VariantInit or an equal step has run on it.
    cRegistry();
    // A VARIANT frees nothing when it goes away, so a string, array or object still held in
    // m_default is released only by VariantClear.
    ~cRegistry() override;

    // The enumerations of ClassKey and ValueType, as the type library lists them.
    static const com::EnumerationType& ClassEnumeration();
    static const com::EnumerationType& ValueTypeEnumeration();

    STDMETHODIMP get_KeyExists(short* retval) override;
    STDMETHODIMP CreateKey(short* retval) override;
    STDMETHODIMP DeleteKey(short* retval) override;
    STDMETHODIMP DeleteValue(short* retval) override;
    STDMETHODIMP get_Value(VARIANT* retval) override;
    STDMETHODIMP put_Value(VARIANT value) override;
    STDMETHODIMP EnumerateValues(SAFEARRAY** sKeyNames, LONG* iKeyCount, short* retval) override;
    STDMETHODIMP EnumerateSections(SAFEARRAY** sSect, LONG* iSectCount, short* retval) override;
    STDMETHODIMP CreateEXEAssociation(BSTR sExePath, BSTR sClassName, BSTR sClassDescription, BSTR sAssociation,
                                      VARIANT sOpenMenuText, VARIANT bSupportPrint, VARIANT sPrintMenuText,
                                      VARIANT bSupportNew, VARIANT sNewMenuText, VARIANT bSupportInstall,
                                      VARIANT sInstallMenuText, VARIANT lDefaultIconIndex) override;
    STDMETHODIMP CreateAdditionalEXEAssociations(BSTR sClassName, SAFEARRAY* vItems) override;
    STDMETHODIMP get_ValueType(LONG* retval) override;
    STDMETHODIMP put_ValueType(LONG value) override;
    STDMETHODIMP get_ClassKey(LONG* retval) override;
    STDMETHODIMP put_ClassKey(LONG value) override;
    // By the COM rule for out parameters, the caller owns the returned string and frees it with
    // SysFreeString.
    STDMETHODIMP get_SectionKey(BSTR* retval) override;
    STDMETHODIMP put_SectionKey(BSTR value) override;
    STDMETHODIMP get_ValueKey(BSTR* retval) override;
    STDMETHODIMP put_ValueKey(BSTR value) override;
    STDMETHODIMP get_Default(VARIANT* retval) override;
    STDMETHODIMP put_Default(VARIANT value) override;
    DECLARE_DISPATCH_TABLE()

private:
    HKEY Root() const;
    // Yields a Win32 status, not an HRESULT: ERROR_ACCESS_DENIED is 5 and SUCCEEDED(5) is true, so
    // the result must be compared with ERROR_SUCCESS.
    LSTATUS WriteValue(const VARIANT& value);
    void WriteClassValue(const ZString& section, const ZString& text);
    void ReadValue(VARIANT* result);

    long m_classKey = 0;
    ZString m_sectionKey;
    ZString m_valueKey;
    long m_valueType = REG_NONE;
    VARIANT m_default;
};
