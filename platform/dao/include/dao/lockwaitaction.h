// One action of the user's that may meet another user's lock more than once
// (an open, taking a lock that users keep in the file): all its waits for
// other users on this thread draw on one clock, which stops at the lock wait
// limit (DaoGetLockWaitLimit). Without it each statement of the action waited
// the whole limit again. Once the limit is used up, every statement of the
// action fails with the "locked" error (3260) at its first refusal. Actions
// nest: an inner one is part of the outermost.
#pragma once

#include "win/types.h"

class CDaoLockWaitAction {
public:
    CDaoLockWaitAction();
    ~CDaoLockWaitAction();
    CDaoLockWaitAction(const CDaoLockWaitAction&) = delete;
    CDaoLockWaitAction& operator=(const CDaoLockWaitAction&) = delete;

    // Whether the action has waited as long as the limit.
    BOOL IsSpent() const;
    // The action's own wait between two tries of a lock another user holds:
    // at most what is left of the limit, and counted with the rest.
    void Pause(DWORD dwMilliseconds);
};
