// The waits for other users of the action under way on this thread (see
// CDaoLockWaitAction): the one clock its statements and its own pauses
// draw on.
#pragma once

#include <chrono>

class CDaoLockWaitAction;

namespace dao_detail {

class ActionWaits {
public:
    using Clock = std::chrono::steady_clock;

    // The action under way on this thread; NULL outside any.
    static ActionWaits* Current();

    void Add(Clock::duration waited) { m_waited += waited; }
    Clock::duration Left() const;
    bool Spent() const { return Left() <= Clock::duration::zero(); }

private:
    friend class ::CDaoLockWaitAction;
    int m_depth = 0;
    Clock::duration m_waited{};
};

} // namespace dao_detail
