// Timed routines: C++20 coroutines that a component starts and stops by name.
//
//   engine::Routine Save_money_diamond() { for (;;) { save(); co_await engine::WaitSeconds(2); } }
//
// A routine waits on game seconds, one frame, a condition, or anything with `bool isDone()`
// (a web request). The scene resumes waiting routines once per frame, after Update.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine
{

class Routine
{
public:
    struct promise_type
    {
        double wakeTime = 0.0;        // game time at which a WaitSeconds ends
        long long notBeforeFrame = 0; // never resume in the frame that suspended
        std::function<bool()> until;  // a condition that must hold to resume

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class A> decltype(auto) await_transform(A&& a)
        {
            if constexpr (requires { a.isDone(); })
                return WaitFor{[&a] { return a.isDone(); }};
            else
                return std::forward<A>(a);
        }

    private:
        struct WaitFor
        {
            std::function<bool()> condition;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    bool ready() const; // its wait is over and it may resume now
    // The same for a frame and game time the caller has already read: the scene asks every
    // waiting routine each frame, and most are still waiting out their seconds.
    bool readyAt(long long frame, double now) const
    {
        if (done()) return false;
        const promise_type& p = handle_.promise();
        if (frame < p.notBeforeFrame) return false;
        // a small tolerance so that 120 frames of 1/60 s make exactly two seconds
        if (now + 1e-6 < p.wakeTime) return false;
        return !p.until || p.until();
    }
    void resume();      // runs to the next wait or to its end

    // What it waits for since it last suspended: a time, a frame and whether a condition too.
    struct Wait
    {
        double wakeTime = 0.0;
        long long notBeforeFrame = 0;
        bool conditional = true; // a condition (or an unknown wait): only ready() can tell
    };
    Wait wait() const;

private:
    void reset()
    {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await WaitSeconds(2.0f): resumes once two seconds of game time have passed (at least a frame).
struct WaitSeconds
{
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitUntil([&]{ return doorOpen; }): resumes in the first later frame where it holds.
struct WaitUntil
{
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
