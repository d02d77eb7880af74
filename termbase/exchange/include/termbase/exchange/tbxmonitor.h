// What an import or export run tells the window that drives it, and asks
// of it: the log, the progress bar, a chance to handle waiting messages and
// the answer to a duplicate term. The wizards implement it; without one the
// engines run silently.
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"

// Choices of the duplicate question.
enum { TBX_DUPLICATE_PRESERVE = 1, TBX_DUPLICATE_OVERWRITE = 2 };

class IExchangeMonitor {
public:
    virtual ~IExchangeMonitor() = default;
    // The whole log after each line, so that the last line can be shown.
    virtual void ShowLog(const CString& log) = 0;
    virtual void SetProgressRange(long upper) = 0;
    virtual void SetProgressPos(long pos) = 0;
    virtual void SetStatusText(const CString&) {}
    // Between two lines or parser steps of an import, on the caller's thread.
    virtual void PumpMessages() {}
    // A term of the file equals a stored one; TBX_DUPLICATE_*.
    virtual int AskDuplicate(const CUString&, const CUString&) { return TBX_DUPLICATE_PRESERVE; }
};
