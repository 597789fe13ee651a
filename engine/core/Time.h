#pragma once

namespace engine {

/// Game time. Everything is in seconds; scaled values stop at timeScale 0.
struct Time {
    static constexpr double kFixedStep = 0.02;
    /// Longest frame the fixed steps catch up on, so a stall does not snowball.
    static constexpr double kMaxFrame = 1.0 / 3.0;

    double time = 0;              ///< scaled time since the world started
    float deltaTime = 0;          ///< this frame's scaled time (the fixed step inside fixed updates)
    float unscaledDeltaTime = 0;  ///< this frame's wall time
    float timeScale = 1;          ///< 0 freezes steps and second-waits [Limit: >= 0]
    long long frameCount = 0;
    double fixedAccumulator = 0;
};

}  // namespace engine
