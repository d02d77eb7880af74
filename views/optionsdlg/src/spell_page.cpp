// The spell-checker page: the spelling engine's language (its lexicon
// list under the local machine's key) and the two spelling switches.
#include "options_pages.h"

#include "views/dialog_strings.h"
#include "resource.h"
#include "spell/ssce.h"
#include "win/registry.h"
#include "win/system.h"

#include <filesystem>

namespace {

// One offered language: the two-letter code used in lexicon file names, and the string that names
// it in the combo box.
struct SpellLanguage {
    const char* code;
    UINT nameId;
};

// The engine's language codes, in the order they are offered.
const SpellLanguage kSpellLanguages[] = {
    {"AM", IDS_SPELL_AM}, {"BR", IDS_SPELL_BR}, {"DA", IDS_SPELL_DA}, {"DU", IDS_SPELL_DU}, {"FI", IDS_SPELL_FI},
    {"FR", IDS_SPELL_FR}, {"GE", IDS_SPELL_GE}, {"IT", IDS_SPELL_IT}, {"NB", IDS_SPELL_NB}, {"PB", IDS_SPELL_PB},
    {"PO", IDS_SPELL_PO}, {"SP", IDS_SPELL_SP}, {"SW", IDS_SPELL_SW},
};

// SetEngineLanguage opens this same path one level at a time with its own literals, so the two
// must be changed together.
const char kEngineKey[] = "Software\\Zef\\SSCE";
const char kLexiconValue[] = "MainLexFiles";

// The language of the engine's lexicon list ("SSCEAM.TLX,..." gives
// "AM"), empty when there is none.
CString CurrentLanguage()
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEngineKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    // One byte more than the size passed to the query, so the text ends in a zero even if the
    // stored value has no terminator. A value over 256 bytes makes the query fail and counts as no
    // language.
    char value[257] = "";
    DWORD type = 0;
    DWORD size = 256;
    const LSTATUS status = RegQueryValueExA(key, kLexiconValue, NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    const CString text(value);
    // Six characters are the least that hold the four-letter prefix and a two-letter code.
    if (status != ERROR_SUCCESS || type != REG_SZ || text.GetLength() < 6 || text.Left(4).CompareNoCase("SSCE") != 0)
        return CString();
    return text.Mid(4, 2);
}

// A language counts as present only with both files; for FR these are SSCEFR.TLX and SSCEFR2.CLX.
// The error_code overloads make an unreadable path count as absent instead of throwing.
bool LexiconsPresent(const CString& folder, const char* code)
{
    CString main, companion;
    main.Format("SSCE%s.TLX", code);
    companion.Format("SSCE%s2.CLX", code);
    const std::filesystem::path base((LPCSTR)folder);
    std::error_code error;
    return std::filesystem::is_regular_file(base / (LPCSTR)main, error) &&
           std::filesystem::is_regular_file(base / (LPCSTR)companion, error);
}

// Sets the engine's lexicon list to the language's two files; a key that
// cannot be had leaves it as it was.
void SetEngineLanguage(const char* code)
{
    HKEY software = NULL, maker = NULL, engine = NULL;
    DWORD disposition = 0;
    // RegCreateKeyExA opens a key that exists and creates one that does not. Each level closes its
    // own handle, so a failure further in leaks none.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &software, &disposition) ==
        ERROR_SUCCESS) {
        if (RegCreateKeyExA(software, "Zef", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &maker, &disposition) == ERROR_SUCCESS) {
            if (RegCreateKeyExA(maker, "SSCE", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &engine, &disposition) ==
                ERROR_SUCCESS) {
                CString files;
                // The .TLX file must come first, because CurrentLanguage takes the code from
                // characters five and six of this text.
                files.Format("SSCE%s.TLX,SSCE%s2.CLX", code, code);
                // The size includes the terminating zero: the list for FR has 22 characters and is
                // stored as 23 bytes.
                RegSetValueExA(engine, kLexiconValue, 0, REG_SZ, reinterpret_cast<const BYTE*>((LPCSTR)files),
                               (DWORD)files.GetLength() + 1);
                RegCloseKey(engine);
            }
            RegCloseKey(maker);
        }
        RegCloseKey(software);
    }
}

CString ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    return CString(std::filesystem::path(path).parent_path().string().c_str());
}

} // namespace

// Starts with the folder of the running executable; COptions::SetLexiconFolder can replace it
// before the page is shown.
CSpellOpt::CSpellOpt() : CPropertyPage(IDD_OPT_SPELL), m_strLexiconFolder(ProgramFolder()) {}

void CSpellOpt::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPT_SPELL_IGNORE_UNTRAN, m_bIgnoreUntran);
    DDX_Check(pDX, IDC_OPT_SPELL_USE_WORD, m_bUseMSWord);
}

BOOL CSpellOpt::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const CString current = CurrentLanguage();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_OPT_SPELL_LANGUAGE));
    for (size_t row = 0; row < sizeof kSpellLanguages / sizeof kSpellLanguages[0]; row++) {
        const SpellLanguage& language = kSpellLanguages[row];
        if (!LexiconsPresent(m_strLexiconFolder, language.code))
            continue;
        const int item = combo->AddString(LoadDialogString(language.nameId));
        // Languages without files are skipped, so an item's position is not its table row. With
        // only FR and SP present, the items carry rows 5 and 11, and OnOK finds the code through
        // them.
        combo->SetItemData(item, row);
        // If the engine's language is not among those listed, nothing is selected here.
        if (current.CompareNoCase(language.code) == 0)
            combo->SetCurSel(item);
    }
    // Comes after the base call, whose data exchange would otherwise set the tick again from the
    // member.
    if (!m_bWordAvailable) {
        m_bUseMSWord = 0;
        CheckDlgButton(IDC_OPT_SPELL_USE_WORD, 0);
        GetDlgItem(IDC_OPT_SPELL_USE_WORD)->EnableWindow(FALSE);
    }
    return TRUE;
}

void CSpellOpt::OnOK()
{
    CPropertyPage::OnOK();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_OPT_SPELL_LANGUAGE));
    const int item = combo->GetCurSel();
    // With no selection GetCurSel gives a negative number, and the engine's list stays as it is.
    if (item >= 0) {
        SetEngineLanguage(kSpellLanguages[combo->GetItemData(item)].code);
        // Setting the engine's path again makes it read the new list.
        char path[512] = "";
        SSCE_GetMainLexPath(path, sizeof path);
        SSCE_SetMainLexPath(path);
    }
}
