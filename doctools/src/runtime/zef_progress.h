// The Progress event of a conversion: raised with each new highest
// percentage of the file being read, after which the caller's pending
// window messages are processed once, so the client stays responsive.
#pragma once

#include "com/event_source.h"

class CZefProgress {
public:
    // byReference: the event passes its percentage by reference.
    CZefProgress(CEventSource& events, bool byReference, short start)
        : m_events(events), m_byReference(byReference), m_highest(start), m_start(start)
    {
    }
    // A new file is being read.
    void Reset() { m_highest = m_start; }
    // pumpMessages: let the caller's windows run after the event.
    void Report(short percent, bool pumpMessages = true);

private:
    CEventSource& m_events;
    bool m_byReference;
    short m_highest;
    short m_start;
};

// Lets the thread's framework object handle the window messages waiting now.
void ZefProcessPendingMessages();
