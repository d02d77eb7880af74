// The multi-language component: one object with both interfaces, its font
// lists drawn from the script layer's faces.
#include "mlang/mlang.h"

#include "com/comerr.h"
#include "uniscribe/usplink.h"
#include "win/codepage.h"

#include <atomic>

namespace {

// The language whose letters stand for each script, as fontconfig names
// languages; null for scripts of no one language.
const char* LanguageOfScript(SCRIPT_ID sid)
{
    // clang-format off
    static const char* const kLanguages[sidLim] = {
        nullptr, nullptr, nullptr, "en", "en", "el", "ru", "hy", "he", "ar",          // 0-9
        "hi", "bn", "pa", "gu", "or", "ta", "te", "kn", "ml", "th",                  // 10-19
        "lo", "bo", "ka", "ko", "ja", "zh-tw", "zh-cn", "am", "iu", "chr",           // 20-29
        "ii", nullptr, nullptr, nullptr, "si", "syr", "my", "km", "dv", "mn-cn",     // 30-39
        nullptr,                                                                     // 40
    };
    // clang-format on
    return sid < sidLim ? kLanguages[sid] : nullptr;
}

// sidDefault doubles as the answer for "no one script", which CodePageToScriptID turns into
// E_FAIL. Code page 0 is not resolved to the system's page and ends there too.
SCRIPT_ID ScriptOfCodePage(UINT codePage)
{
    switch (codePage) {
    case 1250:
    case 1252:
    case 1254:
    case 1257:
    case 1258:
    case 28591:
        return sidLatin;
    case 20127:
        return sidAsciiLatin;
    case 1251:
    case 866:
    case 20866:
        return sidCyrillic;
    case 1253:
        return sidGreek;
    case 1255:
        return sidHebrew;
    case 1256:
        return sidArabic;
    case 874:
        return sidThai;
    case 932:
        return sidKana;
    // Both Chinese code pages give one script, whose fonts LanguageOfScript then looks up as
    // zh-cn.
    case 936:
    case 950:
        return sidHan;
    case 949:
    case 1361:
        return sidHangul;
    default:
        return sidDefault;
    }
}

// Lives by its reference count: the private destructor leaves Release as the way to destroy it.
// Each of the two bases brings its own IUnknown, so conversions to it must name the base to go
// through.
class CMultiLanguageObject final : public IMultiLanguage2, public IMLangFontLink2 {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        // IUnknown is answered through the same base whichever interface is asked, so callers can
        // compare the pointers to tell whether two interfaces belong to one object.
        if (riid == IID_IUnknown || riid == IID_IMultiLanguage2)
            *ppv = static_cast<IMultiLanguage2*>(this);
        else if (riid == IID_IMLangFontLink2)
            *ppv = static_cast<IMLangFontLink2*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because the member is gone after delete.
        const ULONG left = --m_nRefs;
        if (left == 0)
            delete this;
        return left;
    }

    // Counting and filling share one loop, so both see the faces in the same order. A script
    // without a language skips the loop and gives S_OK with 0 fonts.
    STDMETHODIMP GetScriptFontInfo(SCRIPT_ID sid, DWORD dwFlags, UINT* puiFonts, SCRIPTFONTINFO* pScriptFont) override
    {
        if (puiFonts == nullptr)
            return E_INVALIDARG;
        const char* language = LanguageOfScript(sid);
        const bool fixed = (dwFlags & SCRIPTCONTF_FIXED_FONT) != 0;
        // When only counting, the incoming *puiFonts is ignored and the limit is the largest UINT.
        const UINT wanted = pScriptFont != nullptr ? *puiFonts : ~0u;
        UINT n = 0;
        char family[MAX_MIMEFACE_NAME * 4] = {};
        // n is checked against wanted before the next face is asked for, so no entry past the
        // caller's array is written.
        while (language != nullptr && n < wanted && UspLanguageFace(language, fixed, (int)n, family, sizeof family)) {
            if (pScriptFont != nullptr) {
                SCRIPTFONTINFO& info = pScriptFont[n];
                // Clearing the entry first supplies the terminator, as the copy below stops at
                // MAX_MIMEFACE_NAME - 1 characters.
                info = SCRIPTFONTINFO{};
                // The cast comes before the shift because identifiers reach beyond 31:
                // sidMongolian is bit 39, too far for an int.
                info.scripts = (SCRIPT_IDS)1 << sid;
                // A longer name is cut to the field.
                WCHAR wide[sizeof family] = {};
                // UTF-8 never becomes more UTF-16 units than it has bytes, so a buffer with one
                // unit per byte of family is enough.
                MultiByteToWideChar(CP_UTF8, 0, family, -1, wide, (int)(sizeof family));
                for (int i = 0; i < MAX_MIMEFACE_NAME - 1 && wide[i] != 0; i++)
                    info.wszFont[i] = wide[i];
            }
            n++;
        }
        *puiFonts = n;
        return S_OK;
    }

    STDMETHODIMP CodePageToScriptID(UINT uiCodePage, SCRIPT_ID* pSid) override
    {
        if (pSid == nullptr)
            return E_INVALIDARG;
        *pSid = ScriptOfCodePage(uiCodePage);
        // *pSid is written on failure too, as sidDefault.
        return *pSid != sidDefault ? S_OK : E_FAIL;
    }

private:
    ~CMultiLanguageObject() = default;
    // Starts at 1, the creator's own reference, which MLangCreateInstance gives up.
    std::atomic<ULONG> m_nRefs{1};
};

} // namespace

HRESULT MLangCreateInstance(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_CMultiLanguage)
        return CLASS_E_CLASSNOTAVAILABLE;
    // Used only to learn whether the component is available; the object handed out is the one made
    // below.
    if (CreateMultiLanguage() == nullptr)
        return REGDB_E_CLASSNOTREG;
    CMultiLanguageObject* object = new CMultiLanguageObject;
    // On success the count goes from 1 to 2 and Release brings it back to 1, the caller's. For an
    // unknown riid no reference is added, so Release drops it to 0 and deletes the object.
    const HRESULT hr = static_cast<IMultiLanguage2*>(object)->QueryInterface(riid, ppv);
    static_cast<IMultiLanguage2*>(object)->Release();
    return hr;
}
