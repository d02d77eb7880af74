// The lock wait's settings for one test, as they were afterwards.
#pragma once

#include "dao/engine.h"

class LockWaitSettings {
public:
    LockWaitSettings(int timeoutMs, int limitMs) : m_timeout(DaoGetLockTimeout()), m_limit(DaoGetLockWaitLimit())
    {
        DaoSetLockTimeout(timeoutMs);
        DaoSetLockWaitLimit(limitMs);
    }
    ~LockWaitSettings()
    {
        DaoSetLockTimeout(m_timeout);
        DaoSetLockWaitLimit(m_limit);
    }
    LockWaitSettings(const LockWaitSettings&) = delete;
    LockWaitSettings& operator=(const LockWaitSettings&) = delete;

private:
    int m_timeout;
    int m_limit;
};
