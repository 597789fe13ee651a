/*
 * Simulates the particles of one emitter. Each update first ages, moves and expires the living
 * ones, then turns the rate into births through m_owed, so new particles are not moved again in
 * their first frame. colorOf() derives the fade from a particle's age without changing it.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
}

void ParticleEmitter::describe(Fields& f) {
    f("emitting", emitting);
    f("rate", rate);
    f("lifetime", lifetime);
    f("speed", speed);
    f("spread", spread);
    f("gravity", gravity);
    f("size", size);
    f("color", color);
    f("fadeOut", fadeOut);
    f("texture", texture);
    f("maxParticles", maxParticles);
    f.method("clear", [this] { clear(); });
}

void ParticleEmitter::update() {
    float dt = world().time().deltaTime;
    if (dt <= 0) return;
    // The same floor as in colorOf(), where it also keeps the division from hitting zero.
    float life = std::max(lifetime, 1e-3f);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(m_particles, [&](const Particle& p) { return p.age >= life; });

    if (!emitting || rate <= 0) {
        m_owed = 0;
        return;
    }
    // At rate 10 and a 0.25 s frame this owes 2.5: two particles are born and 0.5 carries over.
    m_owed += rate * dt;
    auto room = static_cast<std::size_t>(std::clamp(maxParticles, 0, 100000));
    const Object& o = object();
    Vec3 origin = o.position();
    Quat rotation = o.rotation();
    // Sets the lowest z a direction can take: spread 0 gives 1, so all go straight forward; 180
    // gives -1, the whole sphere.
    float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDegrees);
    for (; m_owed >= 1; m_owed -= 1) {
        if (m_particles.size() >= room) {
            m_owed = 0;  // a full emitter drops what it owes instead of bursting later
            break;
        }
        // Uniform over the spherical cap of the cone.
        float z = 1 - m_random.value() * (1 - cosSpread);
        float around = m_random.value() * 360 * kDegrees;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir = rotation.rotate({r * std::cos(around), r * std::sin(around), z});
        // Spread the frame's births over the frame so a steady stream shows no clumps.
        float born = m_random.value() * dt;
        Particle p{origin + dir * (speed * born), dir * speed, born};
        m_particles.push_back(p);
    }
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    Color c = color;
    if (fadeOut) c.a *= std::clamp(1 - p.age / std::max(lifetime, 1e-3f), 0.0f, 1.0f);
    return c;
}

}  // namespace engine
