// One clock for all the waits of one action of the user's.
#include "dao/lockwaitaction.h"

#include <algorithm>
#include <thread>

#include "action_waits.h"
#include "dao/engine.h"

namespace dao_detail {

namespace {

// One per thread, so waits in one thread do not use up the time of another's action.
thread_local ActionWaits t_action;

} // namespace

// Null outside an action; waits then count for themselves.
ActionWaits* ActionWaits::Current()
{
    return t_action.m_depth > 0 ? &t_action : nullptr;
}

// Can be negative, when a wait ran over or the limit was lowered meanwhile.
ActionWaits::Clock::duration ActionWaits::Left() const
{
    return std::chrono::milliseconds(DaoGetLockWaitLimit()) - m_waited;
}

} // namespace dao_detail

using dao_detail::ActionWaits;
using dao_detail::t_action;

CDaoLockWaitAction::CDaoLockWaitAction()
{
    // A nested action joins the outer one's clock instead of starting afresh.
    if (t_action.m_depth++ == 0)
        t_action.m_waited = ActionWaits::Clock::duration::zero();
}

CDaoLockWaitAction::~CDaoLockWaitAction()
{
    --t_action.m_depth;
}

BOOL CDaoLockWaitAction::IsSpent() const
{
    return t_action.Spent() ? TRUE : FALSE;
}

void CDaoLockWaitAction::Pause(DWORD dwMilliseconds)
{
    // With 150 ms left, a pause of 400 ms is cut to 150.
    const auto pause = std::min<ActionWaits::Clock::duration>(std::chrono::milliseconds(dwMilliseconds), t_action.Left());
    if (pause <= ActionWaits::Clock::duration::zero())
        return;
    const auto start = ActionWaits::Clock::now();
    std::this_thread::sleep_for(pause);
    // Counts the time really slept, which may exceed what was asked.
    t_action.Add(ActionWaits::Clock::now() - start);
}
