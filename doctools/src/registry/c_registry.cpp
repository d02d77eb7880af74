/*
 * Gives COM clients access to the Windows registry through an object that remembers where it is
 * pointing. ClassKey, SectionKey, ValueKey and ValueType are put first, and the other members then
 * act on the place they name. Those fields are shared state that some members change themselves:
 * reading a value stores the type found, and the two association methods can overwrite all four.
 * Reading goes through ReadValue and writing through WriteValue, which WriteClassValue also uses
 * to put one text in two places. Members with a short result return -1 for true and 0 for false.
 */
#include "c_registry.h"

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "com/safearray.h"
#include "com/variant.h"
#include "runtime/zef_errors.h"
#include "runtime/zef_latebound.h"

namespace {

// The enumerations of ClassKey and ValueType as clients see them described.
const com::EnumerationConstant kClassConstants[] = {
    {"HKEY_CLASSES_ROOT", zefHKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", zefHKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", zefHKEY_LOCAL_MACHINE},
    {"HKEY_USERS", zefHKEY_USERS},
};
const com::EnumerationType kClassEnumeration = {"ERegistryClassConstants", &GUID_ERegistryClassConstants,
                                                kClassConstants, std::size(kClassConstants)};

const com::EnumerationConstant kValueTypes[] = {
    {"REG_NONE", zefREG_NONE},
    {"REG_SZ", zefREG_SZ},
    {"REG_EXPAND_SZ", zefREG_EXPAND_SZ},
    {"REG_BINARY", zefREG_BINARY},
    {"REG_DWORD", zefREG_DWORD},
    {"REG_DWORD_LITTLE_ENDIAN", zefREG_DWORD_LITTLE_ENDIAN},
    {"REG_DWORD_BIG_ENDIAN", zefREG_DWORD_BIG_ENDIAN},
    {"REG_LINK", zefREG_LINK},
    {"REG_MULTI_SZ", zefREG_MULTI_SZ},
    {"REG_RESOURCE_LIST", zefREG_RESOURCE_LIST},
    {"REG_FULL_RESOURCE_DESCRIPTOR", zefREG_FULL_RESOURCE_DESCRIPTOR},
    {"REG_RESOURCE_REQUIREMENTS_LIST", zefREG_RESOURCE_REQUIREMENTS_LIST},
};
const com::EnumerationType kValueTypeEnumeration = {"ERegistryValueTypes", &GUID_ERegistryValueTypes, kValueTypes,
                                                    std::size(kValueTypes)};

} // namespace

const com::EnumerationType& cRegistry::ClassEnumeration()
{
    return kClassEnumeration;
}

const com::EnumerationType& cRegistry::ValueTypeEnumeration()
{
    return kValueTypeEnumeration;
}

// VT_BOOL marks the short results as Booleans for late-bound clients. The 8 in the
// CreateEXEAssociation row matches its eight trailing VARIANT parameters, which the method reads
// through helpers that test IsMissing; adding an optional parameter means changing both.
BEGIN_DISPATCH_TABLE(cRegistry)
    DISP_PROPGET_AS(DISPID_REG_KEYEXISTS, "KeyExists", get_KeyExists, VT_BOOL)
    DISP_METHOD_RETVAL_AS(DISPID_REG_CREATEKEY, "CreateKey", CreateKey, NULL, VT_BOOL)
    DISP_METHOD_RETVAL_AS(DISPID_REG_DELETEKEY, "DeleteKey", DeleteKey, NULL, VT_BOOL)
    DISP_METHOD_RETVAL_AS(DISPID_REG_DELETEVALUE, "DeleteValue", DeleteValue, NULL, VT_BOOL)
    DISP_PROPGET(DISPID_REG_VALUE, "Value", get_Value)
    DISP_PROPPUT(DISPID_REG_VALUE, "Value", put_Value)
    DISP_METHOD_RETVAL_AS(DISPID_REG_ENUMERATEVALUES, "EnumerateValues", EnumerateValues, "sKeyNames,iKeyCount",
                          VT_BOOL)
    DISP_METHOD_RETVAL_AS(DISPID_REG_ENUMERATESECTIONS, "EnumerateSections", EnumerateSections,
                          "sSect,iSectCount", VT_BOOL)
    DISP_METHOD_OPTIONAL(DISPID_REG_CREATEEXEASSOCIATION, "CreateEXEAssociation", CreateEXEAssociation,
                         "sExePath,sClassName,sClassDescription,sAssociation,sOpenMenuText,bSupportPrint,"
                         "sPrintMenuText,bSupportNew,sNewMenuText,bSupportInstall,sInstallMenuText,"
                         "lDefaultIconIndex",
                         8)
    DISP_METHOD_VARARG(DISPID_REG_CREATEADDITIONALEXEASSOCIATIONS, "CreateAdditionalEXEAssociations",
                       CreateAdditionalEXEAssociations, "sClassName,vItems")
    DISP_PROPGET_ENUM(DISPID_REG_VALUETYPE, "ValueType", get_ValueType, kValueTypeEnumeration)
    DISP_PROPPUT_ENUM(DISPID_REG_VALUETYPE, "ValueType", put_ValueType, kValueTypeEnumeration)
    DISP_PROPGET_ENUM(DISPID_REG_CLASSKEY, "ClassKey", get_ClassKey, kClassEnumeration)
    DISP_PROPPUT_ENUM(DISPID_REG_CLASSKEY, "ClassKey", put_ClassKey, kClassEnumeration)
    DISP_PROPGET(DISPID_REG_SECTIONKEY, "SectionKey", get_SectionKey)
    DISP_PROPPUT(DISPID_REG_SECTIONKEY, "SectionKey", put_SectionKey)
    DISP_PROPGET(DISPID_REG_VALUEKEY, "ValueKey", get_ValueKey)
    DISP_PROPPUT(DISPID_REG_VALUEKEY, "ValueKey", put_ValueKey)
    DISP_PROPGET(DISPID_REG_DEFAULT, "Default", get_Default)
    DISP_PROPPUT(DISPID_REG_DEFAULT, "Default", put_Default)
END_DISPATCH_TABLE()

namespace {

constexpr REGSAM kReadValues = 0x0001;
// 0x3F includes the bits of kReadValues (0x0001) and kListSubkeys (0x0008). It asks for more
// rights than either, so it may be refused where they succeed.
constexpr REGSAM kAllAccess = 0x3F;
constexpr REGSAM kListSubkeys = 0x0008;

// Closes an open key on every way out.
class OpenKey {
public:
    // A key that is missing or refused leaves m_key NULL; callers test the object instead of an
    // error code.
    OpenKey(HKEY root, const ZString& path, REGSAM access)
    {
        if (RegOpenKeyExA(root, ToAnsi(path).c_str(), 0, access, &m_key) != ERROR_SUCCESS)
            m_key = NULL;
    }
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    explicit operator bool() const { return m_key != NULL; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = NULL;
};

// Reads an optional flag: one left out counts as false, and one that cannot become a Boolean
// raises a type mismatch.
bool IsTrue(const VARIANT& value)
{
    if (IsMissing(value))
        return false;
    VARIANT b;
    VariantInit(&b);
    if (FAILED(VariantChangeType(&b, &value, 0, VT_BOOL)))
        ZefRaise(kZefTypeMismatch);
    return b.boolVal != 0;
}

ZString TextOr(const VARIANT& value, const ZString& fallback)
{
    ZString text;
    if (IsMissing(value))
        return fallback;
    if (!VariantText(value, text))
        ZefRaise(kZefTypeMismatch);
    return text;
}

long NumberOr(const VARIANT& value, long fallback)
{
    if (IsMissing(value))
        return fallback;
    return static_cast<long>(VariantNumber(value));
}

// Grows a 1-based array of strings to count entries, keeping the earlier.
void AppendName(SAFEARRAY** names, long count, const ZString& name)
{
    // The lower bound is 1, so count is both the size and the index of the new last entry. The
    // first call creates 1 to 1; the second stretches it to 1 to 2 and writes at 2.
    SAFEARRAYBOUND bound = {static_cast<ULONG>(count), 1};
    if (*names == NULL)
        *names = SafeArrayCreate(VT_BSTR, 1, &bound);
    else if (FAILED(SafeArrayRedim(*names, &bound)))
        ZefRaise(kZefSubscriptRange);
    LONG index = count;
    BSTR text = ToBstr(name);
    SafeArrayPutElement(*names, &index, text);
    // SafeArrayPutElement stores its own copy of the string, so this one is freed.
    SysFreeString(text);
}

// Frees what the client's variable still holds from an earlier listing and sets it to NULL, the
// state in which AppendName creates a new array.
void ResetNames(SAFEARRAY** names)
{
    if (*names)
        SafeArrayDestroy(*names);
    *names = NULL;
}

} // namespace

cRegistry::cRegistry()
{
    // Until a default is put, a missing value reads as Empty.
    VariantInit(&m_default);
}

cRegistry::~cRegistry()
{
    VariantClear(&m_default);
}

HKEY cRegistry::Root() const
{
    // Going through LONG sign-extends the number, as Windows defines its root handles: 0x80000002
    // becomes 0xFFFFFFFF80000002 in a 64-bit process.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(m_classKey)));
}

STDMETHODIMP cRegistry::get_KeyExists(short* retval)
{
    // The test is whether the key opens for reading, so a key the user may not read counts as
    // absent.
    OpenKey key(Root(), m_sectionKey, kReadValues);
    *retval = key ? -1 : 0;
    return S_OK;
}

STDMETHODIMP cRegistry::CreateKey(short* retval)
{
    HKEY key = NULL;
    DWORD disposition = 0;
    // An existing key is simply opened, and missing parents are created on the way, so -1 means
    // the key is there now, not that it is new.
    const LSTATUS rc = RegCreateKeyExA(Root(), ToAnsi(m_sectionKey).c_str(), 0, NULL, REG_OPTION_NON_VOLATILE,
                                       kAllAccess, NULL, &key, &disposition);
    if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    *retval = rc == ERROR_SUCCESS ? -1 : 0;
    return S_OK;
}

// RegDeleteKeyA refuses a key that still has subkeys; the result is then 0 and the key stays.
STDMETHODIMP cRegistry::DeleteKey(short* retval)
{
    *retval = RegDeleteKeyA(Root(), ToAnsi(m_sectionKey).c_str()) == ERROR_SUCCESS ? -1 : 0;
    return S_OK;
}

STDMETHODIMP cRegistry::DeleteValue(short* retval)
{
    // An empty ValueKey stands for the key's default value.
    OpenKey key(Root(), m_sectionKey, kAllAccess);
    *retval = key && RegDeleteValueA(key.get(), ToAnsi(m_valueKey).c_str()) == ERROR_SUCCESS ? -1 : 0;
    return S_OK;
}

// Asks for type and size first, then fetches the bytes and picks the variant type from the
// registry type found. A missing key or value gives the client's default instead and leaves
// m_valueType as it was.
void cRegistry::ReadValue(VARIANT* result)
{
    // VariantCopy clears its target before copying, so result must be a valid variant by then.
    VariantInit(result);
    OpenKey key(Root(), m_sectionKey, kReadValues);
    const std::string name = ToAnsi(m_valueKey);
    DWORD type = 0;
    DWORD size = 0;
    const LSTATUS rc = key ? RegQueryValueExA(key.get(), name.c_str(), NULL, &type, NULL, &size) : ERROR_FILE_NOT_FOUND;
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) {
        VariantCopy(result, &m_default);
        return;
    }
    // Visible afterwards as ValueType, and also the type the next put_Value goes by.
    m_valueType = static_cast<long>(type);
    std::vector<BYTE> data(size);
    if (size > 0)
        RegQueryValueExA(key.get(), name.c_str(), NULL, &type, data.data(), &size);
    data.resize(size);
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ:
    case REG_EXPAND_SZ: {
        if (data.empty())
            ZefRaise(kZefInvalidCall);
        // Without the terminating zero; the zeros between parts stay.
        ZString text = FromAnsi(std::string(data.begin(), data.end() - 1));
        if (type == REG_EXPAND_SZ)
            text = FromAnsi(ExpandEnvironment(ToAnsi(text)));
        *result = VariantOfText(text);
        return;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // Bytes count as zero where fewer than four are stored. In hex, 10 00 00 00 gives 16 as
        // REG_DWORD and 00 00 00 10 gives 16 as REG_DWORD_BIG_ENDIAN; FF FF FF FF gives -1, since
        // the result is signed.
        uint8_t bytes[4] = {};
        std::memcpy(bytes, data.data(), data.size() < 4 ? data.size() : 4);
        uint32_t value = type == REG_DWORD
                             ? (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24)
                             : (bytes[3] | bytes[2] << 8 | bytes[1] << 16 | static_cast<uint32_t>(bytes[0]) << 24);
        *result = VariantI4(static_cast<int32_t>(value));
        return;
    }
    default: {
        // The remaining types arrive as a byte array starting at index 0, with no elements when
        // the value is empty. The result owns the array, so clearing the variant frees it.
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(data.size()));
        if (!data.empty()) {
            void* cells = NULL;
            SafeArrayAccessData(array, &cells);
            std::memcpy(cells, data.data(), data.size());
            SafeArrayUnaccessData(array);
        }
        result->vt = VT_ARRAY | VT_UI1;
        result->parray = array;
        return;
    }
    }
}

STDMETHODIMP cRegistry::get_Value(VARIANT* retval)
{
    ReadValue(retval);
    return S_OK;
}

LSTATUS cRegistry::WriteValue(const VARIANT& given)
{
    // A client's variable may arrive by reference; the cases below look at the type of the value
    // behind it.
    const VARIANT& value = given.vt == (VT_VARIANT | VT_BYREF) && given.pvarVal ? *given.pvarVal : given;
    HKEY key = NULL;
    DWORD disposition = 0;
    LSTATUS rc = RegCreateKeyExA(Root(), ToAnsi(m_sectionKey).c_str(), 0, NULL, REG_OPTION_NON_VOLATILE, kAllAccess,
                                 NULL, &key, &disposition);
    if (rc != ERROR_SUCCESS)
        return rc;
    const std::string name = ToAnsi(m_valueKey);
    switch (m_valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        ZString text;
        if (!VariantText(value, text))
            break;
        // A text with a %NAME% reference is written to be expanded on reading.
        const size_t percent = text.find(u'%');
        // Searching from percent + 2 asks for at least one character between the signs: in
        // %TEMP%\a they stand at 0 and 5, so it expands, while 100%% stays REG_SZ. The text alone
        // decides, whichever of the two string types m_valueType names.
        const bool expands = percent != ZString::npos && text.find(u'%', percent + 2) != ZString::npos;
        std::string bytes = ToAnsi(text);
        // The size given to the registry includes the terminating zero, so abc takes 4 bytes;
        // ReadValue takes that byte off again.
        bytes.push_back('\0');
        rc = RegSetValueExA(key, name.c_str(), 0, expands ? REG_EXPAND_SZ : REG_SZ,
                            reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        break;
    }
    case REG_BINARY:
        if (value.vt == (VT_ARRAY | VT_UI1) && value.parray) {
            LONG lower = 0, upper = -1;
            SafeArrayGetLBound(value.parray, 1, &lower);
            SafeArrayGetUBound(value.parray, 1, &upper);
            // Bounds 0 to 9 give 10 bytes; an empty array has its upper bound below the lower one
            // and gives 0.
            const size_t count = upper >= lower ? static_cast<size_t>(upper - lower + 1) : 0;
            void* cells = NULL;
            SafeArrayAccessData(value.parray, &cells);
            rc = RegSetValueExA(key, name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(cells),
                                static_cast<DWORD>(count));
            SafeArrayUnaccessData(value.parray);
        }
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        if (value.vt == VT_I2 || value.vt == VT_I4) {
            const int32_t number = value.vt == VT_I2 ? value.iVal : value.lVal;
            // In the byte order the type names, so other readers of a
            // big-endian value get the same number.
            const uint32_t bits = static_cast<uint32_t>(number);
            // Low byte first: 0x12345678 becomes 78 56 34 12, and for the big-endian type the
            // swaps turn that into 12 34 56 78.
            BYTE bytes[4] = {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits >> 16),
                             static_cast<BYTE>(bits >> 24)};
            if (m_valueType == REG_DWORD_BIG_ENDIAN)
                std::swap(bytes[0], bytes[3]), std::swap(bytes[1], bytes[2]);
            rc = RegSetValueExA(key, name.c_str(), 0, static_cast<DWORD>(m_valueType), bytes, sizeof bytes);
        }
        break;
    default:
        break;
    }
    // The cases leave by break and not by return, so that the key is closed here.
    RegCloseKey(key);
    return rc;
}

// Whatever error code WriteValue returns, the client sees the one error kZefPermissionDenied.
STDMETHODIMP cRegistry::put_Value(VARIANT value)
{
    // A value the system would not take is the client's to know about.
    if (WriteValue(value) != ERROR_SUCCESS)
        ZefRaise(kZefPermissionDenied);
    return S_OK;
}

STDMETHODIMP cRegistry::EnumerateValues(SAFEARRAY** sKeyNames, LONG* iKeyCount, short* retval)
{
    *iKeyCount = 0;
    ResetNames(sKeyNames);
    OpenKey key(Root(), m_sectionKey, kReadValues);
    DWORD longest = 0;
    // A key that cannot be read is no empty list.
    if (!key ||
        RegQueryInfoKeyA(key.get(), NULL, NULL, NULL, NULL, NULL, NULL, NULL, &longest, NULL, NULL, NULL) !=
            ERROR_SUCCESS) {
        *retval = 0;
        return S_OK;
    }
    {
        for (DWORD index = 0;; ++index) {
            std::string name(longest + 1, '\0');
            // RegEnumValueA overwrites length with the name's size without the zero, so it is set
            // to the full buffer again on each turn. With a longest name of 5 characters the
            // buffer holds 6.
            DWORD length = longest + 1;
            if (RegEnumValueA(key.get(), index, name.data(), &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
                break;
            ++*iKeyCount;
            AppendName(sKeyNames, *iKeyCount, FromAnsi(name.substr(0, length)));
        }
    }
    *retval = -1;
    return S_OK;
}

STDMETHODIMP cRegistry::EnumerateSections(SAFEARRAY** sSect, LONG* iSectCount, short* retval)
{
    *iSectCount = 0;
    ResetNames(sSect);
    // A CException while listing becomes a result of 0; names already added stay in the client's
    // array.
    try {
        OpenKey key(Root(), m_sectionKey, kListSubkeys);
        if (key) {
            for (DWORD index = 0;; ++index) {
                char name[255] = {};
                if (RegEnumKeyA(key.get(), index, name, sizeof name) != ERROR_SUCCESS)
                    break;
                ++*iSectCount;
                AppendName(sSect, *iSectCount, FromAnsi(std::string(name, strnlen(name, sizeof name))));
            }
        }
    } catch (CException* e) {
        e->Delete();
        *retval = 0;
        return S_OK;
    }
    *retval = -1;
    return S_OK;
}

// Puts the text under HKEY_CLASSES_ROOT and again under SOFTWARE\Classes in HKEY_LOCAL_MACHINE.
// Callers first set m_valueType to REG_SZ and empty m_valueKey, so that the key's default value is
// written. The object is moved by this: ClassKey ends at HKEY_LOCAL_MACHINE and SectionKey at
// section.
void cRegistry::WriteClassValue(const ZString& section, const ZString& text)
{
    VARIANT value = VariantOfText(text);
    m_classKey = zefHKEY_CLASSES_ROOT;
    m_sectionKey = section;
    WriteValue(value);
    m_classKey = zefHKEY_LOCAL_MACHINE;
    m_sectionKey = u"SOFTWARE\\Classes\\" + section;
    WriteValue(value);
    m_sectionKey = section;
    VariantClear(&value);
}

// Points a file extension to a class and gives the class its menu texts and commands: open in
// every case, print, install and new on request. For app.exe the print command becomes "app.exe"
// /p "%1".
STDMETHODIMP cRegistry::CreateEXEAssociation(BSTR sExePath, BSTR sClassName, BSTR sClassDescription,
                                             BSTR sAssociation, VARIANT sOpenMenuText, VARIANT bSupportPrint,
                                             VARIANT sPrintMenuText, VARIANT bSupportNew, VARIANT sNewMenuText,
                                             VARIANT bSupportInstall, VARIANT sInstallMenuText,
                                             VARIANT lDefaultIconIndex)
{
    // Quotes are added only where absent, so that a path with spaces stays one argument. The size
    // test catches a lone quote, whose front and back are the same character; it becomes a pair.
    ZString path = TrimSpaces(FromBstr(sExePath));
    if (path.empty() || path.front() != u'"')
        path.insert(0, 1, u'"');
    if (path.size() < 2 || path.back() != u'"')
        path.push_back(u'"');
    const ZString cls = FromBstr(sClassName);
    const ZString association = FromBstr(sAssociation);
    // TextOr covers an argument left out and this covers one given as empty text, so both get the
    // standard menu text.
    auto orDefault = [](const ZString& text, const ZString& fallback) { return text.empty() ? fallback : text; };
    const ZString quoted = u"\"%1\"";

    m_valueType = REG_SZ;
    m_valueKey.clear();
    WriteClassValue(u"." + association, cls);
    WriteClassValue(cls, FromBstr(sClassDescription));
    WriteClassValue(cls + u"\\shell\\open", orDefault(TextOr(sOpenMenuText, u"&Open"), u"&Open"));
    WriteClassValue(cls + u"\\shell\\open\\command", path + u" " + quoted);
    if (IsTrue(bSupportPrint)) {
        WriteClassValue(cls + u"\\shell\\print", orDefault(TextOr(sPrintMenuText, u"&Print"), u"&Print"));
        WriteClassValue(cls + u"\\shell\\print\\command", path + u" /p " + quoted);
    }
    if (IsTrue(bSupportInstall)) {
        WriteClassValue(cls + u"\\shell\\add", orDefault(TextOr(sInstallMenuText, ZString()), u"&Install " + association));
        WriteClassValue(cls + u"\\shell\\add\\command", path + u" /a " + quoted);
    }
    if (IsTrue(bSupportNew)) {
        WriteClassValue(cls + u"\\shell\\new", orDefault(TextOr(sNewMenuText, u"&New"), u"&New"));
        WriteClassValue(cls + u"\\shell\\new\\command", path + u" /n " + quoted);
    }
    // Left out, the index is -1 and no DefaultIcon is written; 0 is a real index and is written,
    // as in "app.exe",0.
    const long icon = NumberOr(lDefaultIconIndex, -1);
    if (icon > -1)
        WriteClassValue(cls + u"\\DefaultIcon", path + u"," + Decimal(icon));
    return S_OK;
}

// Takes a flat array of triples: verb, menu text, command. Bounds 0 to 5 give 6 items and two
// verbs, starting at 0 and 3. A count that is not a multiple of 3 writes nothing and still returns
// S_OK.
STDMETHODIMP cRegistry::CreateAdditionalEXEAssociations(BSTR sClassName, SAFEARRAY* vItems)
{
    LONG lower = 0, upper = -1;
    if (!vItems || FAILED(SafeArrayGetLBound(vItems, 1, &lower)) || FAILED(SafeArrayGetUBound(vItems, 1, &upper)))
        return S_OK;
    const long count = upper - lower + 1;
    if (count % 3 != 0)
        return S_OK;
    const ZString cls = FromBstr(sClassName);
    m_sectionKey = cls;
    m_classKey = zefHKEY_CLASSES_ROOT;
    {
        // Verbs are added only to a class that exists already; the inner scope closes this key
        // before the writing begins.
        OpenKey existing(HKEY_CLASSES_ROOT, cls, kReadValues);
        if (!existing)
            return S_OK;
    }
    auto item = [&](LONG index) {
        VARIANT v;
        VariantInit(&v);
        // The element comes back as a copy, which is why it is cleared below.
        SafeArrayGetElement(vItems, &index, &v);
        ZString text;
        VariantText(v, text);
        VariantClear(&v);
        return text;
    };
    for (LONG i = lower; i + 2 <= upper; i += 3) {
        const ZString verb = cls + u"\\shell\\" + item(i);
        m_valueType = REG_SZ;
        m_valueKey.clear();
        WriteClassValue(verb, item(i + 1));
        WriteClassValue(verb + u"\\command", item(i + 2));
    }
    return S_OK;
}

STDMETHODIMP cRegistry::get_ValueType(LONG* retval)
{
    *retval = m_valueType;
    return S_OK;
}

STDMETHODIMP cRegistry::put_ValueType(LONG value)
{
    m_valueType = value;
    return S_OK;
}

STDMETHODIMP cRegistry::get_ClassKey(LONG* retval)
{
    *retval = m_classKey;
    return S_OK;
}

STDMETHODIMP cRegistry::put_ClassKey(LONG value)
{
    m_classKey = value;
    return S_OK;
}

STDMETHODIMP cRegistry::get_SectionKey(BSTR* retval)
{
    *retval = ToBstr(m_sectionKey);
    return S_OK;
}

STDMETHODIMP cRegistry::put_SectionKey(BSTR value)
{
    m_sectionKey = FromBstr(value);
    return S_OK;
}

STDMETHODIMP cRegistry::get_ValueKey(BSTR* retval)
{
    *retval = ToBstr(m_valueKey);
    return S_OK;
}

STDMETHODIMP cRegistry::put_ValueKey(BSTR value)
{
    m_valueKey = FromBstr(value);
    return S_OK;
}

STDMETHODIMP cRegistry::get_Default(VARIANT* retval)
{
    return VariantCopy(retval, &m_default);
}

STDMETHODIMP cRegistry::put_Default(VARIANT value)
{
    // VariantCopyInd follows a by-reference variant and copies the value itself, so m_default does
    // not depend on the client's variable staying alive.
    return VariantCopyInd(&m_default, &value);
}
