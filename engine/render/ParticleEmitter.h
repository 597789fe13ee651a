#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"

namespace engine {

/// Emits small camera-facing squares from its object's position into a cone
/// around the object's forward axis. Particles live in world space, so they
/// stay where they were emitted when the emitter moves, and they run on
/// scaled time: a paused game freezes them.
class ParticleEmitter : public Behaviour {
public:
    struct Particle {
        Vec3 position;  ///< world, metres
        Vec3 velocity;  ///< metres per second
        float age = 0;  ///< seconds
    };

    bool emitting = true;
    float rate = 10;          ///< particles per second [Limit: >= 0]
    float lifetime = 2;       ///< seconds each particle lives [Limit: > 0]
    float speed = 1;          ///< metres per second at emission
    float spread = 25;        ///< half-angle of the emission cone, degrees [Limit: 0..180]
    float gravity = 0;        ///< downward acceleration, metres per second squared
    float size = 0.1f;        ///< edge of each square, metres
    Color color{1, 1, 1, 1};  ///< alpha fades to 0 over each particle's life when fadeOut is on
    bool fadeOut = true;
    std::string texture;      ///< by name like a Renderer's; empty: a soft round dot
    int maxParticles = 1000;  ///< alive at once; emission waits below it [Limit: 0..100000]

    const char* typeName() const override { return "ParticleEmitter"; }
    void describe(Fields& f) override;
    void update() override;

    const std::vector<Particle>& particles() const { return m_particles; }
    /// The colour a particle is drawn in now, alpha 0..1.
    Color colorOf(const Particle& p) const;
    /// Ends every particle at once.
    void clear() { m_particles.clear(); }

private:
    std::vector<Particle> m_particles;
    float m_owed = 0;  // fraction of a particle carried to the next frame
    // Its own draws, so emitters never shift the game's random sequence.
    Random m_random{0x9e3779b97f4a7c15ull};
};

}  // namespace engine
