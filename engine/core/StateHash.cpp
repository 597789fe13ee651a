/*
 * Folds names and the raw bytes of positions and rotations into one 64-bit value, object by object
 * in world order. Reordering the same objects, or a change in the last bit of one float, therefore
 * changes the result.
 */
#include "engine/core/StateHash.h"

#include "engine/core/World.h"

namespace engine {

namespace {

void mix(std::uint64_t& h, const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

std::uint64_t folded(std::uint64_t h, std::uint64_t state) {
    mix(h, &state, sizeof state);
    return h;
}

}  // namespace

std::uint64_t hashTransforms(const World& world) {
    std::uint64_t h = 1469598103934665603ull;
    for (auto& o : world.objects()) {
        mix(h, o->name.data(), o->name.size());
        Vec3 p = o->position();
        Quat q = o->rotation();
        mix(h, &p, sizeof p);
        mix(h, &q, sizeof q);
    }
    return h;
}

void RunHash::afterFrame(long long framesDone, const World& world) {
    // Frames 600 and 1200 are folded in, while 601 leaves the value alone.
    if (framesDone % kEvery == 0) m_value = folded(m_value, hashTransforms(world));
}

std::uint64_t RunHash::finish(const World& world) const {
    return folded(m_value, hashTransforms(world));
}

}  // namespace engine
