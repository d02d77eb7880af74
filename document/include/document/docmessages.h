// Message boxes of the document's long operations.
#pragma once

#include "afx/cstring.h"
#include "afx/msgbox.h"
#include "document_ids.h"

inline CString LoadDocString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// Captioned "Zef Translation Memory".
inline void ShowTMMessage(const CString& text, UINT nType)
{
    MessageBoxA(NULL, text, LoadDocString(IDS_TM_CAPTION), nType);
}
