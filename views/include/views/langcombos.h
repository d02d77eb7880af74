// Language and encoding combo boxes and the multi-selection lists of
// language pairs and file pairs that the library's dialogs share.
#pragma once

#include "afx/cstring.h"
#include "afx/coll_typed.h"
#include "win/types.h"

class CComboBox;
class CListBox;

// A language with the code page chosen for it.
struct CSelectedPair {
    CSelectedPair() : m_nCodePage(0) {}
    CSelectedPair(const CString& strLangCode, UINT nCodePage) : m_strLangCode(strLangCode), m_nCodePage(nCodePage) {}

    CString m_strLangCode;
    UINT m_nCodePage;
};

struct CSelFiles {
    CString m_strFirst;
    CString m_strSecond;
};

typedef CList<CSelectedPair, CSelectedPair&> CSelectedPairList;
typedef CList<CSelFiles, CSelFiles&> CSelFilesList;

// Every known language (item data: its code), the one of the code selected.
void LoadAndSelectLanguage(CComboBox& combo, const CString& strLangCode);
// Every code page this system converts (item data: its catalogue entry),
// the given one selected.
void LoadAndSelectEncoding(CComboBox& combo, UINT nCodePage);

// The chosen language and its default code page (Windows, then DOS, then
// ISO), which the encoding combo, when given, then shows. Empty and 0
// without a choice.
void SelectLanguage(CComboBox& langCombo, CComboBox* pEncodingCombo, CString& strLangCode, UINT& nCodePage);
void SelectLanguage(CComboBox& combo, CString& strLangCode);
void SelectLanguageAndEncoding(CComboBox* pLangCombo, CComboBox* pEncodingCombo, const CString& strLangCode,
                               UINT nCodePage);
// Selects the code page; when it is there, strCharset becomes its web name.
void SelectEncoding(CComboBox& combo, UINT nCodePage, CString& strCharset);
// The selected code page and its web name; 0 and empty without a choice.
void GetEncoding(CComboBox& combo, UINT& nCodePage, CString& strCharset);
void GetEncoding(CComboBox& combo, UINT& nCodePage);

// Deletes the selected items; the lists also lose the elements whose
// positions the items hold as data (the string list only when told to).
void RemoveListSelection(CListBox& list);
void RemoveListSelection(CListBox& list, CStringList& strings, BOOL bRemoveElements);
void RemoveListSelection(CListBox& list, CSelectedPairList& pairs);
void RemoveListSelection(CListBox& list, CSelFilesList& files);

// Appends the pair and shows it as "language [code page]".
void AddToFrequencySelection(CListBox& list, CSelectedPairList& pairs, const CString& strLangCode, UINT nCodePage);
