// The "New Translation" dialogs of applying a memory or a termbase.
#include "views/newtranprop.h"

#include "dialogs_editor.h"
#include "textcore/cpcatalogue.h"
#include "textcore/languages.h"
#include "textcore/zefconv.h"
#include "views/dialog_strings.h"

namespace {

// Encodings: the code pages that can be converted, each with its entry.
void FillEncodings(CComboBox* pList)
{
    // The table has to be set up before the loop walks it. If g_CodePageTable is still NULL, the
    // list stays empty, and an entry with a NULL description ends the walk.
    InitCodePageTable();
    // Each item carries a pointer into the table, not a copy, so the table must stay in place
    // while the dialog is up. The pointer is stored at the index AddString returns, which keeps
    // text and entry together even in a sorted list.
    for (CodePageEntry* entry = g_CodePageTable; entry != NULL && entry->lpszDescription != NULL; entry++)
        if (zefIsValidCodePage(entry->uiCodePage))
            pList->SetItemDataPtr(pList->AddString(entry->lpszDescription), entry);
}

void FillLocales(CComboBox* pList)
{
    // The language code travels with its item as item data. The cast drops const only to suit
    // SetItemDataPtr; ReadChoices and OnSelchangeComboLocale read it back as const char*.
    for (const LanguageTableEntry* entry = LanguageTable; entry->lpszCode != NULL; entry++)
        pList->SetItemDataPtr(pList->AddString(FromWestern(entry->lpszDescription)),
                              const_cast<char*>(entry->lpszCode));
}

// The item whose whole text is the text (case ignored); none otherwise.
void SelectWhole(CComboBox* pList, const CString& text)
{
    // Starting after -1 searches from the first item. A failed search gives CB_ERR, which is -1,
    // so an unknown preset ends with nothing selected, just as an empty one does.
    pList->SetCurSel(text.IsEmpty() ? -1 : pList->FindStringExact(-1, text));
}

// Checks only when values are read back from the controls, so filling the dialog with empty
// presets raises no message. Fail throws, so the exchange stops at the first empty field and the
// user sees one message per try.
void RequireText(CDataExchange* pDX, const CString& text, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate || !text.IsEmpty())
        return;
    AfxMessageBox(LoadDialogString(nIDPrompt), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// What OK gives: the chosen code page (0 without) and language code.
void ReadChoices(CWnd* pDialog, UINT& nCodePage, CString& strLangCode)
{
    auto* pEncodings = static_cast<CComboBox*>(pDialog->GetDlgItem(IDC_NEW_ENCODING));
    auto* pLocales = static_cast<CComboBox*>(pDialog->GetDlgItem(IDC_NEW_LOCALE));
    const int encoding = pEncodings->GetCurSel();
    // The item data is the CodePageEntry stored by FillEncodings. Without a selection GetCurSel
    // gives -1 and the page becomes 0, while strLangCode simply keeps its old value when no locale
    // is selected.
    nCodePage = encoding >= 0 ? static_cast<CodePageEntry*>(pEncodings->GetItemDataPtr(encoding))->uiCodePage : 0;
    const int locale = pLocales->GetCurSel();
    if (locale >= 0)
        strLangCode = static_cast<const char*>(pLocales->GetItemDataPtr(locale));
}

} // namespace

// Selecting an item from code, as OnInitDialog does, sends no CBN_SELCHANGE. The presets therefore
// do not set off OnSelchangeComboLocale, and a preset encoding is not replaced by the one that
// goes with the locale.
BEGIN_MESSAGE_MAP(CNewTranProp, CDialog)
    ON_BN_CLICKED(IDC_NEW_APPLY, OnCheckApplyTm)
    ON_CBN_SELCHANGE(IDC_NEW_ENCODING, OnSelchangeComboEncoding)
    ON_CBN_SELCHANGE(IDC_NEW_LOCALE, OnSelchangeComboLocale)
END_MESSAGE_MAP()

CNewTranProp::CNewTranProp(CWnd* pParent, BOOL bTMOpen, LPCSTR lpszEncoding, LPCSTR lpszLocale,
                           BOOL bFixedLanguage, BOOL bUseMT, BOOL bMTSetup)
    : CDialog(IDD_NEW_TRANSLATION, pParent), m_bApplyTM(bTMOpen), m_bUseMT(bUseMT), m_bCopySource(TRUE),
      m_dMinMatch(100.0), m_strEncoding(lpszEncoding), m_strLocale(lpszLocale), m_bTMOpen(bTMOpen),
      m_bFixedLanguage(bFixedLanguage), m_bMTSetup(bMTSetup), m_nCodePage(0)
{
}

BOOL CNewTranProp::OnInitDialog()
{
    // The base call already runs DoDataExchange to fill the controls, and it does so before the
    // two lists have their items. That is why the preset encoding and locale are selected again
    // below, once the lists are full.
    CDialog::OnInitDialog();
    m_bApplyTM = m_bTMOpen;
    CheckDlgButton(IDC_NEW_APPLY, m_bApplyTM);
    // Without an open memory the check box was just cleared and is now locked, so the minimum
    // match stays disabled too, and the copy option gets its other wording.
    if (!m_bTMOpen) {
        GetDlgItem(IDC_NEW_APPLY)->EnableWindow(FALSE);
        GetDlgItem(IDC_NEW_MIN_MATCH)->EnableWindow(FALSE);
        GetDlgItem(IDC_NEW_MIN_MATCH_LABEL)->EnableWindow(FALSE);
        SetDlgItemText(IDC_NEW_COPY_SOURCE, LoadDialogString(IDS_COPY_SOURCE));
    }
    // The disabled lists are still filled and selected below, because OK reads them all the same
    // and refuses an empty encoding or locale.
    if (m_bFixedLanguage) {
        GetDlgItem(IDC_NEW_ENCODING)->EnableWindow(FALSE);
        GetDlgItem(IDC_NEW_LOCALE)->EnableWindow(FALSE);
    }
    if (!m_bMTSetup)
        GetDlgItem(IDC_NEW_USE_MT)->EnableWindow(FALSE);
    auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_ENCODING));
    auto* pLocales = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_LOCALE));
    FillEncodings(pEncodings);
    SelectWhole(pEncodings, m_strEncoding);
    FillLocales(pLocales);
    SelectWhole(pLocales, m_strLocale);
    return TRUE;
}

void CNewTranProp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEW_APPLY, m_btnApplyTM);
    DDX_Check(pDX, IDC_NEW_APPLY, m_bApplyTM);
    DDX_Check(pDX, IDC_NEW_COPY_SOURCE, m_bCopySource);
    DDX_Check(pDX, IDC_NEW_USE_MT, m_bUseMT);
    DDX_Text(pDX, IDC_NEW_MIN_MATCH, m_dMinMatch);
    // The range check has to follow the DDX_Text of the same field, so that a refusal points at
    // that field. Both ends are allowed: 10 and 100 pass, 9.5 and 100.5 do not. It also applies
    // when no memory is applied; the starting 100.0 passes.
    DDV_MinMaxDouble(pDX, m_dMinMatch, 10.0, 100.0);
    DDX_CBString(pDX, IDC_NEW_ENCODING, m_strEncoding);
    // The encoding is checked before the locale, so if both are empty only the encoding message
    // appears.
    RequireText(pDX, m_strEncoding, IDS_NEED_ENCODING);
    DDX_CBString(pDX, IDC_NEW_LOCALE, m_strLocale);
    RequireText(pDX, m_strLocale, IDS_NEED_LOCALE);
}

void CNewTranProp::OnCheckApplyTm()
{
    // The minimum match means something only while the memory is applied, so the field and its
    // label follow the check box.
    m_bApplyTM = IsDlgButtonChecked(IDC_NEW_APPLY);
    GetDlgItem(IDC_NEW_MIN_MATCH)->EnableWindow(m_bApplyTM);
    GetDlgItem(IDC_NEW_MIN_MATCH_LABEL)->EnableWindow(m_bApplyTM);
}

void CNewTranProp::OnSelchangeComboEncoding() {}

void CNewTranProp::OnSelchangeComboLocale()
{
    // The locale's own code page becomes the encoding.
    auto* pLocales = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_LOCALE));
    const int locale = pLocales->GetCurSel();
    if (locale < 0)
        return;
    CString description;
    // A result other than 0 means a description was found; on 0 the encoding stays as it was. For
    // Greek the item data is "EL", and OK then yields code page 1253. A description that is not in
    // the list clears the selection, so OK asks for an encoding.
    if (FindLangCP(static_cast<const char*>(pLocales->GetItemDataPtr(locale)), 1, description) != 0)
        SelectWhole(static_cast<CComboBox*>(GetDlgItem(IDC_NEW_ENCODING)), description);
}

void CNewTranProp::OnOK()
{
    // A failed check leaves the dialog open with its message already shown. ReadChoices comes
    // after the checks and before EndDialog, as it needs the list controls and their selections.
    if (!UpdateData(TRUE))
        return;
    ReadChoices(this, m_nCodePage, m_strLangCode);
    EndDialog(IDOK);
}

// There is no handler for the locale list here, so choosing a locale in this dialog leaves the
// encoding alone.
BEGIN_MESSAGE_MAP(CNewGlosProp, CDialog)
    ON_BN_CLICKED(IDC_NEW_APPLY, OnCheckApplyTm)
END_MESSAGE_MAP()

CNewGlosProp::CNewGlosProp(CWnd* pParent, BOOL bTermBaseOpen, LPCSTR lpszEncoding, LPCSTR lpszLocale,
                           BOOL bFixedLanguage)
    : CDialog(IDD_NEW_GLOSSARY, pParent), m_bApplyTermBase(bTermBaseOpen), m_bCopySource(TRUE),
      m_strEncoding(lpszEncoding), m_strLocale(lpszLocale), m_bTermBaseOpen(bTermBaseOpen),
      m_bFixedLanguage(bFixedLanguage), m_nCodePage(0)
{
}

BOOL CNewGlosProp::OnInitDialog()
{
    // As in CNewTranProp, the base call exchanges data before the lists are filled, so the presets
    // are selected only after filling.
    CDialog::OnInitDialog();
    m_bApplyTermBase = m_bTermBaseOpen;
    CheckDlgButton(IDC_NEW_APPLY, m_bApplyTermBase);
    if (!m_bTermBaseOpen) {
        GetDlgItem(IDC_NEW_APPLY)->EnableWindow(FALSE);
        SetDlgItemText(IDC_NEW_COPY_SOURCE, LoadDialogString(IDS_COPY_SOURCE));
    }
    if (m_bFixedLanguage) {
        GetDlgItem(IDC_NEW_ENCODING)->EnableWindow(FALSE);
        GetDlgItem(IDC_NEW_LOCALE)->EnableWindow(FALSE);
    }
    auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_ENCODING));
    auto* pLocales = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_LOCALE));
    FillEncodings(pEncodings);
    SelectWhole(pEncodings, m_strEncoding);
    FillLocales(pLocales);
    SelectWhole(pLocales, m_strLocale);
    return TRUE;
}

void CNewGlosProp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEW_APPLY, m_btnApplyTermBase);
    DDX_Check(pDX, IDC_NEW_APPLY, m_bApplyTermBase);
    DDX_Check(pDX, IDC_NEW_COPY_SOURCE, m_bCopySource);
    DDX_CBString(pDX, IDC_NEW_ENCODING, m_strEncoding);
    RequireText(pDX, m_strEncoding, IDS_NEED_ENCODING);
    DDX_CBString(pDX, IDC_NEW_LOCALE, m_strLocale);
    RequireText(pDX, m_strLocale, IDS_NEED_LOCALE);
}

void CNewGlosProp::OnCheckApplyTm()
{
    m_bApplyTermBase = IsDlgButtonChecked(IDC_NEW_APPLY);
}

void CNewGlosProp::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Both lists passed RequireText, but their texts are only descriptions; the code page and
    // language code come from the item data.
    ReadChoices(this, m_nCodePage, m_strLangCode);
    EndDialog(IDOK);
}
