/*
 * The parts of a coroutine routine that touch its shared RoutineState: creating and freeing the
 * frame, ending it, and recording what it waits for. The await_suspend functions only note the
 * wait; whoever resumes the frame reads it from the state.
 */
#include "engine/core/Routine.h"

#include <cstdio>
#include <exception>

namespace engine {

void RoutineState::destroyFrame() {
    if (!handle) return;
    auto h = handle;
    // Cleared before destroy, so a second call made while the frame's locals are destroyed returns
    // at once.
    handle = {};
    h.destroy();
}

Routine Routine::promise_type::get_return_object() {
    state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    return Routine(state);
}

// Suspending here keeps the finished frame alive until destroyFrame frees it.
std::suspend_always Routine::promise_type::final_suspend() noexcept {
    state->done = true;
    return {};
}

void Routine::promise_type::unhandled_exception() {
    // An exception must never cross a frame: the routine ends here.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexmor: a timed routine stopped: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "vexmor: a timed routine stopped on an unknown error\n");
    }
    state->done = true;
}

Routine::~Routine() {
    // A routine that was never started is dropped with its frame.
    if (m_state && !m_state->adopted) m_state->destroyFrame();
}

namespace {
RoutineState& stateOf(std::coroutine_handle<Routine::promise_type> h) { return *h.promise().state; }
}  // namespace

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& s = stateOf(h);
    s.wait = RoutineState::Wait::Routine;
    s.awaited = m_state;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& s = stateOf(h);
    s.wait = RoutineState::Wait::Seconds;
    s.remaining = seconds;
}

void WaitFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& s = stateOf(h);
    s.wait = RoutineState::Wait::Frame;
}

}  // namespace engine
