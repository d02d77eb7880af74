// The writing of a term pair the editor's user adds: a new concept with its
// two terms, and both languages shown to the user, as one unit of work.
#pragma once

#include "textcore/ustring.h"
#include "win/windows.h"

class CTermBaseSession;

struct AddedConcept {
    long conceptID = 0; // 0 when nothing was written
    long targetIndex = 0;
    // The two terms as the file now holds them, read back as the index reads them.
    CUString source;
    CUString target;
    // The file's change stamp when the unit began (nobody else could write
    // from then on) and after its last write.
    ULONGLONG stampBefore = 0;
    ULONGLONG stampAfter = 0;
};

// Writes everything under the termbase's writer lock, or nothing; a failure
// is shown to the user and gives conceptID 0.
AddedConcept AddConcept(CTermBaseSession& session, const CUString& source, const CUString& target, long sourceLCID,
                        long targetLCID);
