#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"

/// What the small machines and scares do with their own object's parts.
namespace ownParts {

/// The physics body the object moves with (its own, else its nearest
/// parent's) stops being held still and falls.
inline void letFall(engine::Object& o) {
    for (engine::Object* p = &o; p; p = p->parent())
        if (auto* body = p->getComponent<engine::Rigidbody>()) {
            body->isKinematic = false;
            return;
        }
}

/// Plays a clip once on the component's own audio source; an empty clip or a
/// missing source plays nothing.
inline void playOnce(const engine::Behaviour& c, const std::string& clip, float volume = 1) {
    if (clip.empty()) return;
    if (auto* source = c.object().getComponent<engine::AudioSource>()) source->playOneShot(clip, volume);
}

}  // namespace ownParts
