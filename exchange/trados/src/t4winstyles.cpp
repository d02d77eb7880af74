/*
 * Keeps at most one style group, internal or external, open in the RTF output. Open serves both
 * kinds by swapping the two flags: it ends the other group first and writes an opening only if its
 * own is not open yet.
 */
#include "exchange/t4winstyles.h"

namespace {

void Put(FILE* file, const char* text)
{
    std::fputs(text, file);
}

void Put(CString* out, const char* text)
{
    *out += text;
}

} // namespace

template <typename Out>
void CT4WinStyles::Open(Out out, int& mine, int& other, const char* opening)
{
    // With styles off or no target the flags stay unchanged too, so they do not claim a group that
    // was not written.
    if (!m_bStylesOn || out == nullptr)
        return;
    if (other) {
        Put(out, "}");
        other = 0;
    }
    if (!mine) {
        Put(out, opening);
        mine = 1;
    }
}

template <typename Out>
void CT4WinStyles::CloseAll(Out out)
{
    if (!m_bStylesOn || out == nullptr)
        return;
    if (m_bInternalOpen)
        Put(out, "}");
    if (m_bExternalOpen)
        Put(out, "}");
    m_bInternalOpen = m_bExternalOpen = 0;
}

void CT4WinStyles::OpenInternal(FILE* file)
{
    Open(file, m_bInternalOpen, m_bExternalOpen, T4WIN_INTERNAL_OPEN);
}

void CT4WinStyles::OpenInternal(CString* out)
{
    Open(out, m_bInternalOpen, m_bExternalOpen, T4WIN_INTERNAL_OPEN);
}

void CT4WinStyles::OpenExternal(FILE* file)
{
    Open(file, m_bExternalOpen, m_bInternalOpen, T4WIN_EXTERNAL_OPEN);
}

void CT4WinStyles::Close(FILE* file)
{
    CloseAll(file);
}

void CT4WinStyles::Close(CString* out)
{
    CloseAll(out);
}
