/*
 * Writes into a routine's promise what it waits for, and answers from there whether it may resume.
 * The awaiters share one function that sets the wake time, the earliest frame and the predicate
 * together, so nothing is left over from the previous wait.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <exception>

namespace engine
{

void Routine::promise_type::unhandled_exception()
{
    // Nothing is thrown to a caller: the routine ends and the log says why.
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Debug::LogError(std::string("routine stopped by an error: ") + e.what());
    }
    catch (...)
    {
        Debug::LogError("routine stopped by an unknown error");
    }
}

static void Suspend(Routine::Handle h, double wake, std::function<bool()> until)
{
    auto& p = h.promise();
    p.wakeTime = wake;
    p.notBeforeFrame = Time::frameCount() + 1;
    p.until = std::move(until);
}

void Routine::promise_type::WaitFor::await_suspend(std::coroutine_handle<promise_type> h)
{
    Suspend(h, 0.0, std::move(condition));
}

void WaitSeconds::await_suspend(Routine::Handle h) const
{
    Suspend(h, Time::timeAsDouble() + seconds, {});
}
void NextFrame::await_suspend(Routine::Handle h) const
{
    Suspend(h, 0.0, {});
}
void WaitUntil::await_suspend(Routine::Handle h) const
{
    Suspend(h, 0.0, condition);
}

bool Routine::ready() const
{
    return readyAt(Time::frameCount(), Time::timeAsDouble());
}

Routine::Wait Routine::wait() const
{
    // An empty or finished routine gives the default Wait, whose conditional flag is true, so no
    // caller can take it for one that is merely asleep.
    if (done()) return Wait{};
    const auto& p = handle_.promise();
    return Wait{p.wakeTime, p.notBeforeFrame, static_cast<bool>(p.until)};
}

void Routine::resume()
{
    if (!done()) handle_.resume();
}

} // namespace engine
