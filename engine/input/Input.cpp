/*
 * Turns queued finger events into the list of touches a frame sees. feedTouch only queues;
 * beginFrame drops the touches that ended in the frame before, marks the rest stationary, then
 * applies the queue in order, so several moves of one finger in a frame leave just the last
 * position. Axes bypass the queue: a value set is read back at once.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::feedTouch(int fingerId, TouchPhase phase, float x, float y) {
    m_queued.push_back({fingerId, phase, x, y});
}

float Input::axis(const std::string& name) const {
    auto it = m_axes.find(name);
    return it == m_axes.end() ? 0.0f : it->second;
}

void Input::beginFrame() {
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : m_touches) t.phase = TouchPhase::Stationary;

    std::vector<Touch> later;
    for (const Touch& e : m_queued) {
        auto it = std::find_if(m_touches.begin(), m_touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        // A finger that lands and lifts between two frames is seen landing first, then lifting.
        bool landedThisFrame = it != m_touches.end() && it->phase == TouchPhase::Began;
        // Once one event of a finger waits, its later ones wait too, so their order is kept.
        bool alreadyDeferred = std::any_of(later.begin(), later.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (alreadyDeferred || (landedThisFrame && (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled))) {
            later.push_back(e);
        } else if (it == m_touches.end()) {
            // A finger that was not down can only begin.
            Touch t = e;
            if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Began;
            m_touches.push_back(t);
        } else {
            *it = e;
        }
    }
    m_queued = std::move(later);
}

}  // namespace engine
