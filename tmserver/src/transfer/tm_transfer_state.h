// The state of a transfer between memories: which language pairs are
// walked, where the walk stands, and the origin's names with the ids they
// got in the destination.
#pragma once

#include <map>
#include <vector>

#include "afx/cstring.h"
#include "win/types.h"

struct TMTransferState {
    std::vector<CString> languages; // source first; pairs (i, j) with i < j
    int nOuter = 0;
    int nInner = 1;
    BOOL bStarted = FALSE;
    CString strWhere; // "" or " WHERE " and the condition body
    std::vector<CString> projectNames; // origin names by id
    std::vector<CString> sourceNames;
    std::map<LONG, LONG> projectIDs; // origin id -> destination id
    std::map<LONG, LONG> sourceIDs;
    long nImportFlags = 0; // kept until the next PrepareImport

    void Clear()
    {
        languages.clear();
        nOuter = 0;
        nInner = 1;
        bStarted = FALSE;
        strWhere.Empty();
    }
    bool HasPair() const { return nOuter + 1 < static_cast<int>(languages.size()); }
    const CString& Source() const { return languages[static_cast<size_t>(nOuter)]; }
    const CString& Target() const { return languages[static_cast<size_t>(nInner)]; }
    void NextPair()
    {
        if (++nInner >= static_cast<int>(languages.size())) {
            ++nOuter;
            nInner = nOuter + 1;
        }
    }
};
