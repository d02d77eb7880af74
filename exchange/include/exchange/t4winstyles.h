// The two Workbench character styles of the Trados text: tags go inside
// the internal style, text outside any style, and consecutive tags share
// one style group.
#pragma once

#include <cstdio>

#include "afx/cstring.h"

constexpr const char* T4WIN_INTERNAL_OPEN = "{\\cs6\\f1\\cf6\\lang1024 ";
constexpr const char* T4WIN_EXTERNAL_OPEN = "{\\cs5\\f1\\cf15\\lang1024 ";

class CT4WinStyles {
public:
    // Nothing is written while the styles are off or the output is null.
    void OpenInternal(FILE* file);
    void OpenInternal(CString* out);
    void OpenExternal(FILE* file);
    void Close(FILE* file);
    void Close(CString* out);
    void Reset() { m_bInternalOpen = m_bExternalOpen = 0; }

    int m_bStylesOn = 0;
    int m_bInternalOpen = 0;
    int m_bExternalOpen = 0;

private:
    template <typename Out>
    void Open(Out out, int& mine, int& other, const char* opening);
    template <typename Out>
    void CloseAll(Out out);
};
