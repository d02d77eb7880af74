// Whether the open memory can answer look-ups in a pair of languages: it is
// open, holds units in both and has the source language indexed. The server
// is asked once per memory and pair; the answer is kept until the client
// opens, closes or writes to a memory (IK63TMObj::ChangeCount) or the
// languages change.
#pragma once

#include "afx/cstring.h"

class IK63TMObj;

class CTMReadiness {
public:
    struct Answer {
        int nUsable = 0;  // 1: look-ups can find units
        CString message;  // why not, when the server said so
    };

    // The kept answer for this memory and pair, or NULL when it must be
    // asked again.
    const Answer* Find(IK63TMObj& tm, const CString& source, const CString& target);
    const Answer& Keep(IK63TMObj& tm, const CString& source, const CString& target, const Answer& answer);
    void Forget() { m_bKnown = false; }

private:
    bool m_bKnown = false;
    const void* m_pMemory = NULL; // the server object asked
    unsigned long m_nChanges = 0;
    CString m_source;
    CString m_target;
    Answer m_answer;
};
