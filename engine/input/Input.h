#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger. Position in pixels, origin at the bottom left of the screen.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
};

/// Touches, named axes and device tilt, polled once per frame whatever the
/// time scale. Backends (SDL, the script driver) feed it events; each frame
/// turns them into touches with phases: a touch is Began for one
/// frame, Moved for the frame it moved, Ended for one frame and then gone.
class Input {
public:
    /// Queues an event for the next frame. Began on a finger that is down
    /// restarts it; Moved and Stationary on a finger that is up begin it; a
    /// finger that lands and lifts before a frame shows Began, then Ended.
    void feedTouch(int fingerId, TouchPhase phase, float x, float y);
    /// Advances phases and applies queued events; the world calls it once per frame.
    void beginFrame();

    const std::vector<Touch>& touches() const { return m_touches; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }

    /// Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y"); 0 when never set.
    float axis(const std::string& name) const;
    void setAxis(const std::string& name, float value) { m_axes[name] = value; }

    Vec3 acceleration;  ///< device tilt in g; zero on a desktop

    int screenWidth = 1280;
    int screenHeight = 720;

private:
    std::vector<Touch> m_touches;
    std::vector<Touch> m_queued;
    std::map<std::string, float> m_axes;
};

}  // namespace engine
