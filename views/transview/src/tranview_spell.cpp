// CTranView: the spelling check's entry and the commands that choose the
// spelling engine's lexicon language (its list under the local machine's
// key; the engine reads it again when its main lexicon path is set).
#include "views/tranview.h"

#include "spell/ssce.h"
#include "tranview_spell_run.h"
#include "win/registry.h"
#include "win/system.h"

#include <filesystem>

namespace {

// Starts the spelling check through SpellRun and handles the menu commands that choose the lexicon
// language. A choice writes two lexicon file names into one registry value and makes the engine
// reload; the menu update reads the same value back to place the check mark. Languages whose files
// are not in the program's folder are taken out of the menu. Each language has its own pair of
// handlers, made by a macro, which only pass a two-letter code to the two OnUpdateSpellLang
// overloads.
const char kEngineKey[] = "Software\\Zef\\SSCE";
const char kLexiconValue[] = "MainLexFiles";

CString ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    return CString(std::filesystem::path(path).parent_path().string().c_str());
}

// Both files must be there: for FR, SSCEFR.TLX and SSCEFR2.CLX. The error_code overload makes a
// failed look-up count as absent instead of throwing.
bool LexiconsPresent(const CString& code)
{
    CString main, companion;
    main.Format("SSCE%s.TLX", (LPCSTR)code);
    companion.Format("SSCE%s2.CLX", (LPCSTR)code);
    const std::filesystem::path folder((LPCSTR)ProgramFolder());
    std::error_code error;
    return std::filesystem::is_regular_file(folder / (LPCSTR)main, error) &&
           std::filesystem::is_regular_file(folder / (LPCSTR)companion, error);
}

// Judges by the first file name alone: in SSCEFR.TLX,SSCEFR2.CLX the two characters after SSCE are
// FR. Case is ignored, and a missing key or value means no.
bool IsEngineLanguage(const CString& code)
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEngineKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // One byte more than the size passed on, so the text ends in a zero even if the stored value
    // does not.
    char value[257] = "";
    DWORD type = 0, size = 256;
    const LSTATUS status = RegQueryValueExA(key, kLexiconValue, NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    const CString text(value);
    return status == ERROR_SUCCESS && type == REG_SZ && text.GetLength() >= 6 &&
           text.Left(4).CompareNoCase("SSCE") == 0 && text.Mid(4, 2).CompareNoCase(code) == 0;
}

// The engine takes its lexicon list up again when its path is set anew.
void ReloadEngineLexicons()
{
    char path[512] = "";
    SSCE_GetMainLexPath(path, sizeof path);
    SSCE_SetMainLexPath(path);
}

} // namespace

void CTranView::OnCheckSpelling(int useWordProcessor)
{
    if (GetSubstDoc() == NULL)
        return;
    SpellRun run(*this, useWordProcessor != 0);
    run.Run();
}

// Opens the key level by level, creating what is absent. If a level fails, nothing is written, but
// the keys already opened are closed and the engine still reloads.
void CTranView::OnUpdateSpellLang(CString code)
{
    HKEY software = NULL, maker = NULL, engine = NULL;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &software, &disposition) ==
        ERROR_SUCCESS) {
        if (RegCreateKeyExA(software, "Zef", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &maker, &disposition) == ERROR_SUCCESS) {
            if (RegCreateKeyExA(maker, "SSCE", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &engine, &disposition) ==
                ERROR_SUCCESS) {
                CString files;
                files.Format("SSCE%s.TLX,SSCE%s2.CLX", (LPCSTR)code, (LPCSTR)code);
                // The size of a REG_SZ value includes the closing zero: 22 characters for FR, 23
                // bytes.
                RegSetValueExA(engine, kLexiconValue, 0, REG_SZ, reinterpret_cast<const BYTE*>((LPCSTR)files),
                               (DWORD)files.GetLength() + 1);
                RegCloseKey(engine);
            }
            RegCloseKey(maker);
        }
        RegCloseKey(software);
    }
    ReloadEngineLexicons();
}

void CTranView::OnUpdateSpellLang(CString code, CCmdUI* pCmdUI)
{
    if (!LexiconsPresent(code)) {
        if (pCmdUI->m_pMenu != NULL) {
            pCmdUI->m_pMenu->RemoveMenu(pCmdUI->m_nID, MF_BYCOMMAND);
            // The menu's walk goes on at the item that took this one's place.
            pCmdUI->m_nIndex--;
            // The limit must shrink with the menu, to stay equal to the number of items left.
            pCmdUI->m_nIndexMax--;
        } else
            pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->SetCheck(IsEngineLanguage(code) ? 1 : 0);
}

// Fr yields OnUpdateSpellLangFr for the command and OnUpdateUISpellLangFr for its menu state. The
// code must have two letters, as IsEngineLanguage compares exactly two.
#define TRANVIEW_SPELL_LANG_HANDLERS(Suffix, code)                             \
    void CTranView::OnUpdateSpellLang##Suffix() { OnUpdateSpellLang(CString(code)); }  \
    void CTranView::OnUpdateUISpellLang##Suffix(CCmdUI* pCmdUI) { OnUpdateSpellLang(CString(code), pCmdUI); }

TRANVIEW_SPELL_LANG_HANDLERS(Am, "AM")
TRANVIEW_SPELL_LANG_HANDLERS(Br, "BR")
TRANVIEW_SPELL_LANG_HANDLERS(Da, "DA")
TRANVIEW_SPELL_LANG_HANDLERS(Du, "DU")
TRANVIEW_SPELL_LANG_HANDLERS(Fi, "FI")
TRANVIEW_SPELL_LANG_HANDLERS(Fr, "FR")
TRANVIEW_SPELL_LANG_HANDLERS(Ge, "GE")
TRANVIEW_SPELL_LANG_HANDLERS(It, "IT")
TRANVIEW_SPELL_LANG_HANDLERS(Nb, "NB")
TRANVIEW_SPELL_LANG_HANDLERS(Pb, "PB")
TRANVIEW_SPELL_LANG_HANDLERS(Sp, "SP")
TRANVIEW_SPELL_LANG_HANDLERS(Sw, "SW")
