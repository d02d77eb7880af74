// The multi-language component as an object: the one the views create and
// its font-linking interface, with the members the views call. Its code
// pages and conversions are win/mlang.h; making the component unavailable
// there (SetMultiLanguageAvailable) makes creating the object fail too.
#pragma once

#include "com/unknwn.h"
#include "win/mlang.h"

// Script identifiers: one number a writing system.
typedef BYTE SCRIPT_ID;
// A set of scripts: bit n stands for script identifier n.
typedef LONGLONG SCRIPT_IDS;

enum tagSCRIPT {
    sidDefault = 0,
    sidMerge = 1,
    sidAsciiSym = 2,
    sidAsciiLatin = 3,
    sidLatin = 4,
    sidGreek = 5,
    sidCyrillic = 6,
    sidArmenian = 7,
    sidHebrew = 8,
    sidArabic = 9,
    sidDevanagari = 10,
    sidBengali = 11,
    sidGurmukhi = 12,
    sidGujarati = 13,
    sidOriya = 14,
    sidTamil = 15,
    sidTelugu = 16,
    sidKannada = 17,
    sidMalayalam = 18,
    sidThai = 19,
    sidLao = 20,
    sidTibetan = 21,
    sidGeorgian = 22,
    sidHangul = 23,
    sidKana = 24,
    sidBopomofo = 25,
    sidHan = 26,
    sidEthiopic = 27,
    sidCanSyllabic = 28,
    sidCherokee = 29,
    sidYi = 30,
    sidBraille = 31,
    sidRunic = 32,
    sidOgham = 33,
    sidSinhala = 34,
    sidSyriac = 35,
    sidBurmese = 36,
    sidKhmer = 37,
    sidThaana = 38,
    sidMongolian = 39,
    sidUserDefined = 40,
    sidLim = 41,
};

// Which fonts of a script GetScriptFontInfo gives.
#define SCRIPTCONTF_FIXED_FONT 0x1
#define SCRIPTCONTF_PROPORTIONAL_FONT 0x2

// One font of a script: the scripts it has letters of and its face name.
typedef struct tagSCRIPFONTINFO {
    SCRIPT_IDS scripts;
    WCHAR wszFont[MAX_MIMEFACE_NAME];
} SCRIPTFONTINFO, *PSCRIPTFONTINFO;

// {275C23E2-3747-11D0-9FEA-00AA003F8646}
inline constexpr CLSID CLSID_CMultiLanguage = {
    0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
// {DCCFC164-2B38-11D2-B7EC-00C04F8F5D9A}
inline constexpr IID IID_IMultiLanguage2 = {
    0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};
// {DCCFC162-2B38-11D2-B7EC-00C04F8F5D9A}
inline constexpr IID IID_IMLangFontLink2 = {
    0xDCCFC162, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

// The component's main interface; the views only ask it for the one below.
struct IMultiLanguage2 : IUnknown {};

struct IMLangFontLink2 : IUnknown {
    // The fonts of script sid (fixed or proportional by dwFlags), in order
    // of preference. With pScriptFont null, *puiFonts receives how many
    // there are; otherwise up to *puiFonts are written and *puiFonts
    // receives how many were.
    STDMETHOD(GetScriptFontInfo)(SCRIPT_ID sid, DWORD dwFlags, UINT* puiFonts, SCRIPTFONTINFO* pScriptFont) PURE;
    // The script of a code page's letters; E_FAIL for a code page of no
    // one script (Unicode, unknown code pages).
    STDMETHOD(CodePageToScriptID)(UINT uiCodePage, SCRIPT_ID* pSid) PURE;
};

// Creates the component in this process (it needs no registration):
// riid IID_IMultiLanguage2 or IID_IMLangFontLink2 or IID_IUnknown;
// REGDB_E_CLASSNOTREG while the component is unavailable.
HRESULT MLangCreateInstance(REFCLSID rclsid, REFIID riid, void** ppv);
