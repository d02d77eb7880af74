// The code-page catalogue: the static code pages of the editor merged once a
// process with the code pages the multi-language component converts. Its
// list is kept in "mlang.tmp" beside the program and enumerated again at
// most once a day.
#pragma once

#include "afx/archive.h"
#include "afx/cstring.h"
#include "afx/object.h"
#include "win/types.h"

// Families of a code page (CodePageEntry::dwMask).
#define CPMASK_WINDOWS 1 // ANSI
#define CPMASK_DOS 2     // OEM
#define CPMASK_ISO 4     // ISO 8859

#define CP_MAX_CHARSETS 11

struct CodePageEntry {
    const char* lpszDescription; // NULL closes g_CodePageTable
    UINT uiCodePage;
    // Charset names; the list ends at the first NULL. For the static rows
    // the second is the web name ("windows-1252").
    const char* lpszCharset[CP_MAX_CHARSETS];
    BYTE bGDICharset;
    const char* lpszLanguages; // codes separated by single blanks, "" for none
    DWORD dwMask;
};

// One code page as the multi-language component describes it; the records
// of "mlang.tmp".
class CCodePageInfo : public CObject {
    DECLARE_SERIAL(CCodePageInfo)
public:
    CCodePageInfo();
    CCodePageInfo(const CCodePageInfo& other);
    CCodePageInfo& operator=(const CCodePageInfo& other);

    void Serialize(CArchive& ar) override;

    UINT m_uiCodePage;
    BYTE m_bGDICharset;
    CString m_strDescription;
    CString m_strWebCharset;
    CString m_strHeaderCharset;
    CString m_strBodyCharset;
};

// The merged catalogue in ascending code-page order, closed by an all-zero
// record; NULL until InitCodePageTable has run.
extern CodePageEntry* g_CodePageTable;

// Builds g_CodePageTable on the first call; later calls return at once.
void InitCodePageTable();

// The default code page of a language code within the families of mask;
// description receives its description. 0 and "" when nothing fits.
int FindLangCP(CString language, BYTE mask, CString& description);
CString GetCPDescription(long codePage);
// The second charset name of the code page ("windows-1252"), or "".
CString GetCPEncoding(long codePage);
// The code page one of whose charset names is name (case ignored), or 0.
UINT GetCodePage(CString name);

// Building blocks of InitCodePageTable.

// "mlang.tmp" in the folder of the module, or in its parent when the module
// lies in a "filters" folder.
CString GetMLangCachePath(const CString& modulePath);

// A new catalogue array: the static rows merged with the multi-language
// component's list, read from or refreshed into the cache at cachePath.
CodePageEntry* BuildCodePageTable(const CString& cachePath);
