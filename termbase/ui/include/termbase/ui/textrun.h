// A text run: a piece of a term or field value that shares one set of markup
// flags, with its entity references already decoded.
#pragma once

#include "afx/object.h"
#include "textcore/ustring.h"
#include "win/types.h"

// Markup flags of a run; any combination.
constexpr DWORD kRunBold = 0x400;
constexpr DWORD kRunItalic = 0x1000;
constexpr DWORD kRunUnderline = 0x4000;
constexpr DWORD kRunLink = 0x10000;

class CTextRun : public CObject {
public:
    CTextRun() = default;
    CTextRun(const CTextRun& other);
    CTextRun& operator=(const CTextRun& other);
    ~CTextRun() override;

    // The four integers only; the texts are not part of the archive form.
    void Serialize(CArchive& ar) override;
    // Compares the first three integers and both texts.
    BOOL operator==(const CTextRun& other) const;

    DWORD m_Reserved1 = 0;
    DWORD m_Flags = 0;
    DWORD m_Reserved2 = 0; // copied into the items shaped from the run
    DWORD m_Reserved3 = 0;
    CUString m_Text;
    CUString m_LinkTarget; // meaningful while kRunLink is set
};
