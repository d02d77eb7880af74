// The multi-language component: its interfaces, the scripts of code pages
// and the fonts of a script.
#include "mlang/mlang.h"

#include "com/comerr.h"
#include "com/objbase.h"
#include "uniscribe/usplink.h"
#include "win/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds one reference for each interface and gives both back at the end, so a test must release
// only what it asks for itself.
struct Component {
    Component()
    {
        EXPECT_EQ(
            MLangCreateInstance(CLSID_CMultiLanguage, IID_IMultiLanguage2, reinterpret_cast<void**>(&language)), S_OK);
        EXPECT_EQ(language->QueryInterface(IID_IMLangFontLink2, reinterpret_cast<void**>(&link)), S_OK);
    }
    ~Component()
    {
        link->Release();
        language->Release();
    }
    IMultiLanguage2* language = nullptr;
    IMLangFontLink2* link = nullptr;
};

// Tells whether a face has a letter by searching its character ranges. Each range is a first
// character and a count, with the end excluded: first 0x61 and count 26 cover 0x61 to 0x7A.
bool FaceHas(const WCHAR* face, WCHAR letter)
{
    UspFontDesc desc;
    WideCharToMultiByte(CP_UTF8, 0, face, -1, desc.face, sizeof desc.face, nullptr, nullptr);
    std::vector<WCHAR> firsts(4096);
    std::vector<WORD> counts(4096);
    const int n = UspFaceRanges(desc, firsts.data(), counts.data(), (int)firsts.size());
    // The second bound keeps the index inside the vectors even if n is larger than their 4096
    // entries.
    for (int i = 0; i < n && i < (int)firsts.size(); i++)
        if (letter >= firsts[(size_t)i] && letter < firsts[(size_t)i] + counts[(size_t)i])
            return true;
    return false;
}

} // namespace

TEST(MultiLanguage, CodePagesNameTheScriptOfTheirLettersAndOneObjectAnswersForBothInterfaces)
{
    Component c;
    const struct {
        UINT codePage;
        HRESULT hr;
        SCRIPT_ID sid;
    } cases[] = {
        {1252, S_OK, sidLatin},
        {1250, S_OK, sidLatin},
        {1251, S_OK, sidCyrillic},
        {1253, S_OK, sidGreek},
        {1255, S_OK, sidHebrew},
        {1256, S_OK, sidArabic},
        {874, S_OK, sidThai},
        {932, S_OK, sidKana},
        {936, S_OK, sidHan},
        {950, S_OK, sidHan},
        {949, S_OK, sidHangul},
        {65001, E_FAIL, sidDefault},
        {1200, E_FAIL, sidDefault},
        {0, E_FAIL, sidDefault},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.codePage);
        // 99 is no script identifier, so the E_FAIL rows also prove that sidDefault was written.
        SCRIPT_ID sid = 99;
        EXPECT_EQ(c.link->CodePageToScriptID(k.codePage, &sid), k.hr);
        EXPECT_EQ(sid, k.sid);
    }
    EXPECT_EQ(c.link->CodePageToScriptID(1252, nullptr), E_INVALIDARG);
    // Both interfaces are one object.
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    // Asked once through each interface; COM requires the same IUnknown pointer from both. Each
    // query adds a reference, hence the two releases below.
    ASSERT_EQ(c.link->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
    ASSERT_EQ(c.language->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
    // Starts as a non-null pointer so that the check shows the failed query cleared it.
    void* none = &c;
    EXPECT_EQ(c.language->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // Nothing is made while the component is missing.
    SetMultiLanguageAvailable(false);
    none = &c;
    EXPECT_EQ(MLangCreateInstance(CLSID_CMultiLanguage, IID_IMLangFontLink2, &none), REGDB_E_CLASSNOTREG);
    // Switched back on before the last check, because the next test creates the component again.
    SetMultiLanguageAvailable(true);
    EXPECT_EQ(none, nullptr);
}

TEST(MultiLanguage, ScriptFontsAreCountedThenFilledWithFacesThatHaveTheLetters)
{
    Component c;
    // One letter stands for each script, to be looked for in the first font the script gives.
    const struct {
        SCRIPT_ID sid;
        WCHAR letter;
    } scripts[] = {{sidLatin, u'a'}, {sidThai, u'\u0E01'}, {sidDevanagari, u'\u0915'}, {sidHan, u'\u6587'}};
    for (const auto& k : scripts) {
        SCOPED_TRACE((int)k.sid);
        UINT count = 0;
        ASSERT_EQ(c.link->GetScriptFontInfo(k.sid, SCRIPTCONTF_PROPORTIONAL_FONT, &count, nullptr), S_OK);
        // Fatal, because fonts[0] is read below. The machine running the test therefore needs a
        // proportional font for each of these scripts.
        ASSERT_GE(count, 1u);
        // Room for fewer than there are: only that many are written.
        std::vector<SCRIPTFONTINFO> fonts(count + 1);
        // The extra entry is a guard: its 7 must survive a call whose room is exactly count.
        fonts.back().scripts = 7;
        UINT room = count;
        ASSERT_EQ(c.link->GetScriptFontInfo(k.sid, SCRIPTCONTF_PROPORTIONAL_FONT, &room, fonts.data()), S_OK);
        EXPECT_EQ(room, count);
        EXPECT_EQ(fonts.back().scripts, 7);
        // The set must hold this script's bit and no other: for sidThai, 19, that is 0x80000.
        EXPECT_EQ(fonts[0].scripts, (SCRIPT_IDS)1 << k.sid);
        EXPECT_TRUE(FaceHas(fonts[0].wszFont, k.letter));
        // With room for one, the cleared second entry must stay empty. If the script has a single
        // font there is no second entry to look at.
        room = 1;
        fonts.assign(count, SCRIPTFONTINFO{});
        ASSERT_EQ(c.link->GetScriptFontInfo(k.sid, SCRIPTCONTF_PROPORTIONAL_FONT, &room, fonts.data()), S_OK);
        EXPECT_EQ(room, 1u);
        if (count > 1) {
            EXPECT_EQ(fonts[1].wszFont[0], 0);
        }
    }
    // Scripts of no language have no fonts.
    UINT count = 5;
    EXPECT_EQ(c.link->GetScriptFontInfo(sidBraille, SCRIPTCONTF_PROPORTIONAL_FONT, &count, nullptr), S_OK);
    EXPECT_EQ(count, 0u);
}
