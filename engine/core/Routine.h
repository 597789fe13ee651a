#pragma once
#include <coroutine>
#include <memory>

namespace engine {

class Behaviour;

/// Shared state of a started routine: what it waits for and whether it ended.
struct RoutineState {
    enum class Wait { None, Seconds, Frame, Routine };
    std::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    Wait wait = Wait::None;
    double remaining = 0;                      // scaled seconds left, for Wait::Seconds
    std::shared_ptr<RoutineState> awaited;     // for Wait::Routine
    long long stamp = 0;                       // frame in which the wait began; that frame's time does not count
    bool adopted = false;                      // handed to a world; the world destroys the frame
    bool done = false;
    bool stopped = false;

    bool finished() const { return done || stopped; }
    /// Frees the coroutine frame; only when it is suspended or done.
    void destroyFrame();
};

/// A timed routine: a C++20 coroutine that waits in game time. It runs
/// synchronously up to its first wait; Behaviour::startRoutine then hands
/// it to the world, which resumes it between frames.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object();
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept : m_state(std::move(o.m_state)) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();
    const std::shared_ptr<RoutineState>& state() const { return m_state; }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : m_state(std::move(s)) {}
    std::shared_ptr<RoutineState> m_state;
};

/// Handle to a started routine; co_await it to wait until it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : m_state(std::move(s)) {}
    bool running() const { return m_state && !m_state->finished(); }
    /// Stops this routine where it waits; it never resumes. Others of the
    /// same owner go on. Does nothing to a routine that has ended.
    void stop() const {
        if (m_state) m_state->stopped = true;
    }
    const std::shared_ptr<RoutineState>& state() const { return m_state; }

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> m_state;
};

/// co_await seconds(2): resumes after two seconds of scaled game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds seconds(double s) { return {s}; }

/// co_await nextFrame(): resumes in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() { return {}; }

}  // namespace engine
