#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// How a noise updates the single noise marker the enemy runs to. The
/// current marker is "TempNavObjects(Clone)", the one it replaced
/// "TempNavObjects(Clone)Old".
enum class MarkerProtocol {
    A,  ///< a new marker every time; a replaced one goes 0.5 s later, a lone previous one at once
    B,  ///< as A, except that a lone previous marker is only removed and no new one is placed
    C,  ///< as B, except that a replaced current marker stays as the previous one
};

namespace noiseMarker {
inline constexpr const char* kCurrent = "TempNavObjects(Clone)";
inline constexpr const char* kPrevious = "TempNavObjects(Clone)Old";
/// Seconds a replaced marker lingers under the previous name (protocols A and B).
inline constexpr double kReplacedLingers = 0.5;
}  // namespace noiseMarker

/// The marker of that name that is not on its way out, or nullptr.
engine::Object* liveMarker(const engine::World& world, const std::string& name);

/// Updates the markers for a noise at the source's object: a new marker is a
/// copy of spawnObject at the source's position and rotation. Returns whether
/// one was placed, which is when the noise's own sound plays. A missing
/// template places nothing.
bool placeNoiseMarker(engine::Behaviour& source, const engine::TemplateRef& spawnObject, MarkerProtocol protocol);

/// Whether a noise also restarts the enemy's search timer: every source does
/// but the creaking floors and the bell.
enum class SearchTimer { Reset, Keep };

/// What every noise writes into the enemy's brain: she heard something and
/// her search is over. Does nothing without an enemy brain on vexmor.
void hearNoise(const engine::ObjectRef& vexmor, SearchTimer timer);
