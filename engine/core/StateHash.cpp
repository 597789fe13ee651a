/*
 * Folds the raw bytes of names, positions and rotations into one running value in object-list
 * order, so the order of creation counts as well.
 */
#include "engine/core/StateHash.h"

#include "engine/core/World.h"

namespace engine {

std::uint64_t hashTransforms(const World& world) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (auto& o : world.objects()) {
        mix(o->name.data(), o->name.size());
        Vec3 p = o->position();
        Quat q = o->rotation();
        // Bytes, not values: 0.0 and -0.0 differ here.
        mix(&p, sizeof p);
        mix(&q, sizeof q);
    }
    return h;
}

}  // namespace engine
