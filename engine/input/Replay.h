#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/StateHash.h"
#include "engine/input/Input.h"

namespace engine {

class Runtime;

/// One input fed to a run just before one of its frames.
struct InputEvent {
    enum class Kind { Axis, Touch };
    long long frame = 0;
    Kind kind = Kind::Axis;
    std::string axis;  ///< Axis: the axis and its new value
    float value = 0;
    Touch touch;  ///< Touch: the finger, phase and position fed
};

/// A headless run's inputs and where it ended: the seed, the settings and
/// the scene it started from, every stick, look and touch input with its
/// frame, and the frame count and the run's hash (RunHash). Playing it
/// again without the player that made it must end in the same hash.
struct Replay {
    std::uint64_t seed = 1;
    std::string scene;
    std::vector<std::pair<std::string, int>> settings;  ///< set before the scene loads
    std::vector<InputEvent> events;                     ///< in frame order
    long long frames = 0;
    std::uint64_t hash = 0;

    void write(std::ostream& out) const;
    /// Reads a file written by write(); nullopt with "file:line: what was
    /// expected" in error when it does not fit.
    static std::optional<Replay> read(std::istream& in, const std::string& file, std::string& error);
};

/// Feeds a run's inputs and counts its frames, so that the run can be
/// written down as a Replay. Everything the player does goes through here.
class InputRecorder {
public:
    InputRecorder(Runtime& runtime, Replay& replay) : m_runtime(runtime), m_replay(replay) {}

    /// Holds an axis; only changes are written down.
    void setAxis(const std::string& name, float value);
    void feedTouch(int finger, TouchPhase phase, float x, float y);
    /// One headless frame.
    void frame();
    long long frames() const { return m_replay.frames; }
    /// Writes down the run's hash.
    void finish();

private:
    Runtime& m_runtime;
    Replay& m_replay;
    RunHash m_hash;
};

/// Plays a replay from its scene load to its last frame; returns the hash
/// it ended in. The runtime's settings and seed must be the replay's.
std::uint64_t play(Runtime& runtime, const Replay& replay);

}  // namespace engine
